// Every test process gets its own library home, so logs and configuration never
// touch the user's files or another test's.
#include <gtest/gtest.h>

#include "support/TestHome.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    return RUN_ALL_TESTS();
}

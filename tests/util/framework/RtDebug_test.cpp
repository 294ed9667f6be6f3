#include <gtest/gtest.h>

#include "util/h/RtDebug.h"

namespace {
int ReturnsOnFailedAssertion(int* p) {
    RT_ASSERTE_RETURN(p, RT_ERROR_INVALID_ARG);
    return RT_OK;
}
}  // namespace

TEST(Assertion, FailedAssertionReturnsTheGivenCodeAndNeverStops) {
    int value = 0;
    EXPECT_EQ(RT_ERROR_INVALID_ARG, ReturnsOnFailedAssertion(nullptr));
    EXPECT_EQ(RT_OK, ReturnsOnFailedAssertion(&value));
}

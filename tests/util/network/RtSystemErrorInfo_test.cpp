/*
 * Checks that the error text starts with the number and a colon, using strerror_r as the
 * reference.
 */
#include "util/network/RtSystemErrorInfo.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(SystemErrorInfo, IsTheNumberAColonAndTheSystemsMessage) {
    char message[256];
    const char* expected = strerror_r(61, message, sizeof(message));
    EXPECT_EQ(std::string("61:") + expected, RtGetSystemErrorInfo(61));
    EXPECT_EQ(0u, RtGetSystemErrorInfo(-7).find("-7:"));
}

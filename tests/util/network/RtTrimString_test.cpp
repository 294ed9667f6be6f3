#include "util/network/RtTrimString.h"

#include <gtest/gtest.h>

TEST(TrimString, OnlyTheSpaceCharacterIsTrimmedFromEitherEnd) {
    struct Case {
        const char* text;
        const char* left;
        const char* right;
        const char* both;
    } cases[] = {
        {"  a b  ", "a b  ", "  a b", "a b"},
        {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},
        {" \r\n", "\r\n", " \r\n", "\r\n"},
        {"abc", "abc", "abc", "abc"},
        {"", "", "", ""},
        {"   ", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CRtString left(c.text), right(c.text), both(c.text);
        LTrimString(left, CRtIsSpace());
        RTrimString(right, CRtIsSpace());
        TrimString<CRtIsSpace>(both, CRtIsSpace());
        EXPECT_EQ(c.left, left);
        EXPECT_EQ(c.right, right);
        EXPECT_EQ(c.both, both);
    }
}

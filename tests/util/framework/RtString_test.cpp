/*
 * Pins down where CRtString differs from std::string and where it must behave the same. Null
 * pointers give an empty string, wide text is kept as its raw bytes without conversion, and
 * construction, assignment, searching and appending otherwise follow the standard class.
 */
#include "util/h/RtString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(String, NullTextGivesAnEmptyString) {
    // Typed variables pick the narrow or the wide overload, which a bare nullptr can't do.
    const char* none = nullptr;
    const wchar_t* noWide = nullptr;
    EXPECT_TRUE(CRtString(none).empty());
    // The null pointer wins over the stated length of 5.
    EXPECT_TRUE(CRtString(NULL, 5).empty());
    EXPECT_TRUE(CRtString(none, none).empty());
    EXPECT_TRUE(CRtString(noWide).empty());

    CRtString s("full");
    s = none;
    EXPECT_TRUE(s.empty());
    s = "full";
    s = noWide;
    EXPECT_TRUE(s.empty());
}

TEST(String, ConstructorsKeepEveryByte) {
    // The zero in the middle shows whether a constructor goes by the given length or stops at a
    // terminator.
    const char bytes[] = {'a', 'b', '\0', 'c', 'd'};
    const struct {
        CRtString value;
        std::string want;
    } cases[] = {
        {CRtString(), std::string()},
        {CRtString("text"), std::string("text")},
        {CRtString(bytes, 5UL), std::string(bytes, 5)},
        {CRtString(bytes, bytes + 2), std::string("ab")},
        {CRtString(std::string("std")), std::string("std")},
        {CRtString(CRtString("copy")), std::string("copy")},
    };
    for (const auto& c : cases) EXPECT_EQ(c.want, c.value);
    EXPECT_EQ(5u, CRtString(bytes, 5UL).size());
}

TEST(String, WideTextIsStoredAsRawUnitsWithoutTerminator) {
    static_assert(sizeof(wchar_t) == 4, "wide characters are 4 bytes here");
    CRtString s(L"AB");
    // Two characters of 4 bytes each make 8; the size counts bytes, not characters.
    ASSERT_EQ(8u, s.size());
    const unsigned char want[] = {0x41, 0, 0, 0, 0x42, 0, 0, 0};  // little-endian host
    EXPECT_EQ(0, memcmp(want, s.data(), sizeof(want)));

    CRtString assigned;
    assigned = L"\u4e2d";
    ASSERT_EQ(4u, assigned.size());
    // U+4E2D is stored low byte first in 4 bytes, whereas UTF-8 would take 3.
    const unsigned char wantHan[] = {0x2d, 0x4e, 0, 0};
    EXPECT_EQ(0, memcmp(wantHan, assigned.data(), sizeof(wantHan)));
}

TEST(String, AssignmentsReplaceTheContents) {
    CRtString s("before");
    s = 'x';
    EXPECT_EQ("x", s);
    s = "abc";
    EXPECT_EQ("abc", s);
    s = CRtString("other");
    EXPECT_EQ("other", s);
    s = std::string("from std");
    EXPECT_EQ("from std", s);
}

TEST(String, StandardOperationsWork) {
    CRtString s("host:8080");
    // The colon is at index 4, so the port text starts at 5.
    EXPECT_EQ(4u, s.find(':'));
    CRtString port = s.substr(5);
    EXPECT_EQ("8080", port);
    s += "/path";
    EXPECT_EQ("host:8080/path", s);
    EXPECT_TRUE(CRtString("a") < CRtString("b"));
}

}  // namespace

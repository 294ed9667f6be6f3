#include "util/h/BrenFlagWord.h"

#include <gtest/gtest.h>

TEST(BrenFlagWord, IsFlagSetAnswersTheWordsBitsAmongThoseAsked) {
    struct Case {
        uint32_t word, bits, result;
    } cases[] = {
        {0x6, 0x2, 0x2},
        {0x4, 0x3, 0x0},
        {0x4, 0x5, 0x4},  // true although bit 0 is clear
        {0x80000000u, 0x80000000u, 0x80000000u},
        {0xFFFFFFFFu, 0x0, 0x0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word << " & " << c.bits);
        EXPECT_EQ(c.result, BrenIsFlagSet(c.word, c.bits));
    }
}

TEST(BrenFlagWord, SetAndClearChangeOnlyTheGivenBits) {
    struct Case {
        uint32_t word, bits, afterSet, afterClear;
    } cases[] = {
        {0x0, 0x11, 0x11, 0x0},
        {0x11, 0x11, 0x11, 0x0},     // setting set bits leaves the word as it was
        {0x400, 0x3, 0x403, 0x400},  // clearing clear bits leaves the word as it was
        {0xF0F0F0F0u, 0x0FF00000u, 0xFFF0F0F0u, 0xF000F0F0u},
        {0x12345678u, 0x0, 0x12345678u, 0x12345678u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word << " with " << c.bits);
        uint32_t word = c.word;
        BrenSetFlag(word, c.bits);
        EXPECT_EQ(c.afterSet, word);
        word = c.word;
        BrenClearFlag(word, c.bits);
        EXPECT_EQ(c.afterClear, word);
    }
}

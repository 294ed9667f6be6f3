/*
 * Checks the conversions between UTF-8 and UTF-16 for their result codes and for the exact bytes
 * they leave in the target. A table drives the two ConvertUTF wrappers in either direction through
 * valid, illegal, cut and oversized input. Bad arguments and the strict mode of the underlying
 * function have tests of their own. A last test sends random text through UTF-8, UTF-16 and back,
 * and expects the same bytes.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "conference/ConfClient/ConvertUTF.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Stores the units in the machine's byte order, as the converters read and write them. memcpy
// avoids writing a two-byte value through a byte pointer that may not be aligned for it.
Bytes Units(std::initializer_list<UTF16> aUnits) {
    Bytes bytes;
    for (UTF16 unit : aUnits) {
        bytes.resize(bytes.size() + 2);
        memcpy(&bytes[bytes.size() - 2], &unit, 2);
    }
    return bytes;
}

// Lengths are in bytes in both directions. In result, 0 is success, 1 a source that ends inside a
// character, 2 a target that is too small and 3 illegal input or arguments.
struct Conversion {
    const char* name;
    bool toUtf16;
    Bytes source;
    int targetLength;
    int result;
    Bytes written;  // the target's first bytes; the rest must be zero
};

class ConvertUTFTable : public ::testing::TestWithParam<Conversion> {};

TEST_P(ConvertUTFTable, GivesTheResultAndZeroFillsWhatIsNotWritten) {
    const Conversion& c = GetParam();
    // Filled with a nonzero byte, so that bytes the converter leaves alone cannot pass for its
    // zero fill.
    std::vector<char> target(c.targetLength, '\x55');
    const char* source = reinterpret_cast<const char*>(c.source.data());
    int result = c.toUtf16 ? ConvertUTF::UTF8toUTF16(source, static_cast<int>(c.source.size()),
                                                     target.data(), c.targetLength)
                           : ConvertUTF::UTF16toUTF8(source, static_cast<int>(c.source.size()),
                                                     target.data(), c.targetLength);
    EXPECT_EQ(c.result, result);
    Bytes expected = c.written;
    // The zero fill is expected after failures too: with "abc" and a target of 4 bytes, two units
    // are kept and the result is 2, while an illegal first character leaves the whole target zero.
    expected.resize(c.targetLength, 0);
    EXPECT_EQ(expected, Bytes(target.begin(), target.end()));
}

// U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
// give DE00. A cut sequence gives 1 only while it could still become a character: E2 82 could, but
// no valid character starts with E0 80, so that gives 3 although it is cut as well. A character is
// written whole or not at all.
INSTANTIATE_TEST_SUITE_P(
    ConvertUTF, ConvertUTFTable,
    ::testing::Values(
        Conversion{"ChatMarkerFillsTwelveBytes", true, {'~', '%', ')', '{', ';', '<'}, 12, 0,
                   Units({0x7E, 0x25, 0x29, 0x7B, 0x3B, 0x3C})},
        Conversion{"OverlongNulIsIllegal", true, {0xC0, 0x80}, 8, 3, {}},
        Conversion{"AstralCharacterBecomesAPair", true, {0xF0, 0x9F, 0x98, 0x80}, 8, 0,
                   Units({0xD83D, 0xDE00})},
        Conversion{"PairThatDoesNotFitIsNotHalfWritten", true, {0xF0, 0x9F, 0x98, 0x80}, 2, 2,
                   {}},
        Conversion{"CharactersBeforeAFullTargetStay", true, {'a', 'b', 'c'}, 4, 2,
                   Units({'a', 'b'})},
        Conversion{"EncodedSurrogateIsIllegal", true, {0xED, 0xA0, 0x80}, 8, 3, {}},
        Conversion{"AfterE0ASecondByteBelowA0IsIllegal", true, {0xE0, 0x9F, 0xBF}, 8, 3, {}},
        Conversion{"AboveU10FFFFIsIllegal", true, {0xF4, 0x90, 0x80, 0x80}, 8, 3, {}},
        Conversion{"LeadF5IsIllegal", true, {0xF5, 0x80, 0x80, 0x80}, 8, 3, {}},
        Conversion{"LoneContinuationIsIllegal", true, {'a', 0x80}, 8, 3, Units({'a'})},
        Conversion{"CutSequenceExhaustsTheSource", true, {'a', 0xE2, 0x82}, 8, 1, Units({'a'})},
        Conversion{"CutIllFormedSequenceIsIllegal", true, {0xE0, 0x80}, 8, 3, {}},
        Conversion{"LoneLowSurrogatePassesLeniently", false, Units({0xDC00}), 8, 0,
                   {0xED, 0xB0, 0x80}},
        Conversion{"FinalHighSurrogateExhaustsTheSource", false, Units({'a', 0xD83D}), 8, 1,
                   {'a'}},
        Conversion{"PairBecomesFourBytes", false, Units({0xD83D, 0xDE00}), 8, 0,
                   {0xF0, 0x9F, 0x98, 0x80}},
        Conversion{"ThreeByteCharacterThatDoesNotFitIsNotHalfWritten", false,
                   Units({'a', 0x20AC}), 3, 2, {'a'}},
        Conversion{"OddSourceLengthCountsAsACutCharacter", false, {'a', 0, 'b'}, 8, 1, {'a'}}),
    [](const ::testing::TestParamInfo<Conversion>& aInfo) { return aInfo.param.name; });

TEST(ConvertUTF, NullSourceOrBadLengthGivesThreeAndTouchesNothing) {
    char target[4] = {1, 1, 1, 1};
    EXPECT_EQ(3, ConvertUTF::UTF8toUTF16(nullptr, 3, target, 4));
    EXPECT_EQ(3, ConvertUTF::UTF16toUTF8(nullptr, 2, target, 4));
    EXPECT_EQ(3, ConvertUTF::UTF8toUTF16("ab", -1, target, 4));
    EXPECT_EQ(3, ConvertUTF::UTF8toUTF16("ab", 2, nullptr, 4));
    // Arguments are checked before the zero fill, so the target keeps its ones, unlike after a
    // conversion that fails midway.
    EXPECT_EQ(std::string(4, '\1'), std::string(target, 4));
}

TEST(ConvertUTF, StrictModeRefusesWhatLenientModeReplaces) {
    const UTF16 lone[] = {0xDC00};
    const UTF16* source = lone;
    UTF8 out[4] = {};
    UTF8* target = out;
    // The end pointers lie one past the last element. On refusal both moving pointers stay at the
    // offending unit and its place in the target; the lenient wrapper in the table turns the same
    // unit into ED B0 80.
    EXPECT_EQ(sourceIllegal, ConvertUTF16toUTF8(&source, lone + 1, &target, out + 4,
                                                strictConversion));
    EXPECT_EQ(lone, source);
    EXPECT_EQ(out, target);
}

// Random code points of every length, surrogates left out, survive both directions.
TEST(ConvertUTF, RandomValidTextRoundTrips) {
    // A fixed seed gives the same texts on each run of a build, so a failure can be repeated.
    std::mt19937 random(20);
    std::uniform_int_distribution<UTF32> pick(0, 0x10FFFF);
    for (int round = 0; round < 200; ++round) {
        std::u32string text;
        while (text.size() < 40) {
            // Shifting by 0, 5, 10 or 15 bits brings the upper limit down to 0x10FFFF, 0x87FF,
            // 0x43F or 0x21. Without it nearly all picks would need four bytes in UTF-8.
            UTF32 ch = pick(random) >> (random() % 4 * 5);
            // Zero is left out as well, because the lengths below are found by looking for the
            // first zero.
            if ((ch >= 0xD800 && ch <= 0xDFFF) || ch == 0) continue;
            text.push_back(static_cast<char32_t>(ch));
        }
        std::string utf8;
        for (char32_t ch : text) {
            UTF16 units[2];
            int count = ch > 0xFFFF ? 2 : 1;
            if (count == 2) {
                units[0] = static_cast<UTF16>(0xD800 + ((ch - 0x10000) >> 10));
                units[1] = static_cast<UTF16>(0xDC00 + ((ch - 0x10000) & 0x3FF));
            } else {
                units[0] = static_cast<UTF16>(ch);
            }
            char bytes[4];
            // Four bytes hold the longest character. A shorter one is followed by zero fill, which
            // is how strnlen finds its length on the next line.
            ASSERT_EQ(0, ConvertUTF::UTF16toUTF8(reinterpret_cast<char*>(units), count * 2,
                                                 bytes, 4));
            utf8.append(bytes, strnlen(bytes, 4));
        }
        // A code point takes at most two units, or four bytes. The two bytes on top stay zero, so
        // the scan for the end below stops inside the buffer.
        std::vector<char> utf16(text.size() * 4 + 2);
        ASSERT_EQ(0, ConvertUTF::UTF8toUTF16(utf8.data(), static_cast<int>(utf8.size()),
                                             utf16.data(), static_cast<int>(utf16.size())));
        size_t units = 0;
        while (utf16[units * 2] != 0 || utf16[units * 2 + 1] != 0) ++units;
        // The four spare bytes stay zero and end the text for the std::string built from the bare
        // pointer.
        std::vector<char> back(utf8.size() + 4);
        ASSERT_EQ(0, ConvertUTF::UTF16toUTF8(utf16.data(), static_cast<int>(units * 2),
                                             back.data(), static_cast<int>(back.size())));
        EXPECT_EQ(utf8, std::string(back.data()));
    }
}

}  // namespace

#include "util/network/RangeList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/network/BitStream.h"
#include "support/LogCapture.h"
#include "support/RudpWireTestUtil.h"

using rudpwire::Hex;
using rudpwire::WriteBitText;

namespace {

typedef RangeList<unsigned short> AckList;

std::string Ranges(const AckList& aList) {
    std::string text;
    for (const RangeNode<unsigned short>& range : aList) {
        if (!text.empty()) text += ' ';
        text += '[' + std::to_string(range.m_lowest) + ',' + std::to_string(range.m_highest) + ']';
    }
    return text;
}

AckList ListOf(const std::vector<unsigned>& aNumbers) {
    AckList list;
    for (unsigned n : aNumbers) list.Insert(static_cast<unsigned short>(n));
    return list;
}

}  // namespace

TEST(RangeList, InsertJoinsNeighboursAndNeverWraps) {
    struct Case {
        std::vector<unsigned> numbers;
        const char* ranges;
    } cases[] = {
        {{}, ""},
        {{7}, "[7,7]"},
        {{65535, 0}, "[0,0] [65535,65535]"},
        {{0, 65535, 65534}, "[0,0] [65534,65535]"},
        {{3, 5, 4}, "[3,5]"},
        {{3, 4, 5, 4, 3, 5}, "[3,5]"},
        {{1, 2, 3}, "[1,3]"},
        {{3, 2, 1}, "[1,3]"},
        {{5, 3}, "[3,3] [5,5]"},
        {{10, 1, 5}, "[1,1] [5,5] [10,10]"},
        {{1, 3, 5, 2, 4}, "[1,5]"},
        {{1, 5, 3, 4}, "[1,1] [3,5]"},
        {{1, 2, 3, 10, 2}, "[1,3] [10,10]"},
        {{5, 2, 3}, "[2,3] [5,5]"},
        {{4, 10, 6, 7, 8, 9}, "[4,4] [6,10]"},
        {{20, 10, 11, 12}, "[10,12] [20,20]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ranges);
        AckList list = ListOf(c.numbers);
        EXPECT_EQ(c.ranges, Ranges(list));
    }
}

TEST(RangeList, SerializeWritesTheRangesThatFitAndDropsThemWhenAsked) {
    struct Case {
        const char* name;
        std::vector<unsigned> numbers;
        int maxBits;
        bool clear;
        const char* bytes;
        int bits;
        const char* left;
    } cases[] = {
        {"empty list", {}, 1000, true, "C0", 6, ""},
        {"one number", {0}, 1000, true, "C6 00 00", 23, ""},
        {"a single and a range",
         {5, 7, 8, 9},
         1000,
         false,
         "CA 0A 00 07 00 09 00",
         56,
         "[5,5] [7,9]"},
        {"budget below 50 bits", {5, 7, 8, 9}, 49, true, "C0", 6, "[5,5] [7,9]"},
        {"budget of exactly 50 bits", {5, 7, 8, 9}, 50, true, "C6 0A 00", 23, "[7,9]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AckList list = ListOf(c.numbers);
        BitStream out;
        EXPECT_EQ(c.bits, list.Serialize(&out, c.maxBits, c.clear));
        EXPECT_EQ(c.bits, out.GetNumberOfBitsUsed());
        EXPECT_EQ(c.bytes, Hex(out));
        EXPECT_EQ(c.left, Ranges(list));
    }
}

TEST(RangeList, SerializeStaysWithinItsBudgetAndTheRestWaits) {
    AckList list;
    for (unsigned n = 0; n < 1200; n += 2) list.Insert(static_cast<unsigned short>(n));
    ASSERT_EQ(600u, list.Size());
    const int budget = (1200 - 28) * 8 - 1;  // after the has-acks bit of a default datagram
    BitStream out;
    const int bits = list.Serialize(&out, budget, true);
    EXPECT_LE(bits, budget);
    EXPECT_EQ(bits, out.GetNumberOfBitsUsed());
    // 17 bits a range while 50 bits stay free, then a 17-bit count.
    EXPECT_EQ(549 * 17 + 17, bits);
    EXPECT_EQ(51u, list.Size());
    EXPECT_EQ(1098, list[0].m_lowest);

    AckList back;
    ASSERT_TRUE(back.Deserialize(&out));
    EXPECT_EQ(549u, back.Size());
    EXPECT_EQ(1096, back[548].m_highest);
}

TEST(RangeList, DeserializeKeepsTheRangesAsWritten) {
    struct Case {
        const char* name;
        const char* bits;
        const char* ranges;
    } cases[] = {
        {"no range", "110000", ""},
        {"one number", "110001 1 00000101 00000000", "[5,5]"},
        {"the whole number space", "110001 0 00000000 00000000 11111111 11111111", "[0,65535]"},
        {"unsorted and touching ranges stay apart",
         "110011 1 00001001 00000000 0 00000001 00000000 00000010 00000000 1 00001010 00000000",
         "[9,9] [1,2] [10,10]"},
        {"a range of one written long", "110001 0 00000100 00000000 00000100 00000000", "[4,4]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitStream in;
        WriteBitText(in, c.bits);
        AckList list = ListOf({77});
        ASSERT_TRUE(list.Deserialize(&in));
        EXPECT_EQ(c.ranges, Ranges(list));
        EXPECT_EQ(0, in.GetNumberOfUnreadBits());
    }
}

TEST(RangeList, MalformedSectionsAreRefusedWithALogLineAndAnEmptyList) {
    struct Case {
        const char* name;
        const char* bits;
        const char* log;
    } cases[] = {
        {"no count", "", "RangeList::Deserialize, read count failed! unread=0"},
        {"count cut short", "10 0000", "RangeList::Deserialize, read count failed!"},
        {"fewer ranges than counted", "110010 1 00000101 00000000",
         "RangeList::Deserialize, read range failed! index=1 count=2 unread=0"},
        {"a count far beyond the datagram", "0 11111111 11111111 1 00000101 00000000",
         "RangeList::Deserialize, read range failed! index=1 count=65535"},
        {"lowest cut short", "110001 1 00000101 0000", "RangeList::Deserialize, read range failed! index=0 count=1 unread=12"},
        {"highest missing", "110001 0 00000101 00000000", "RangeList::Deserialize, read range failed! index=0 count=1 unread=0"},
        {"range running backwards", "110001 0 00000101 00000000 00000011 00000000",
         "RangeList::Deserialize, range runs backwards! index=0 lowest=5 highest=3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitStream in;
        WriteBitText(in, c.bits);
        AckList list = ListOf({1, 2, 3});
        LogCapture log;
        EXPECT_FALSE(list.Deserialize(&in));
        EXPECT_EQ(0u, list.Size());
        EXPECT_TRUE(log.InfoHas(std::string("[RUDP] ") + c.log)) << log.Info();
    }
}

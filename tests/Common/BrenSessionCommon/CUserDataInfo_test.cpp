/*
 * Checks how key and value pairs are packed into one string and split out of it again. The string
 * starts with a 16-bit pair count, and each pair is a 16-bit value length, a key byte and the
 * value, with numbers low byte first. ConvertDataToString adds one pair to an existing string and
 * raises the count. For reading, the string goes to the constructor, Decode splits it, and the
 * pairs are then fetched by index or by key. Damaged strings must give an error yet keep the pairs
 * that were complete.
 */
#include "Common/BrenSessionCommon/CUserDataInfo.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/BrenWire.h"

using namespace wire;

namespace {

// Leaves m_wLength unset, since appending works out the length from the key and the value. The
// pair only points to the value, which must outlive its use.
tagUserInfoPair Pair(unsigned char key, const void* value) {
    tagUserInfoPair pair;
    pair.m_byKey = key;
    pair.m_pValue = value;
    return pair;
}

std::string Append(const std::string& existing, unsigned char key, const void* value) {
    CRtString out;
    EXPECT_EQ(CUserDataInfo::ConvertDataToString(existing, Pair(key, value), out), RT_OK);
    return out;
}

// Goes by the stored length and not by a terminator, because number values contain zero bytes: 3
// is stored as 3, 0, 0, 0.
std::string ValueOf(const tagUserInfoPair& pair) {
    return std::string(static_cast<const char*>(pair.m_pValue), pair.m_wLength);
}

const unsigned kCourse = 3;
const unsigned char kInviteType = 2;

}  // namespace

TEST(CUserDataInfo, AppendingWritesCountThenLengthKeyAndValuePerPair) {
    std::string one = Append("", CUserDataInfo::KEY_COURSE_NUM, &kCourse);
    // Count 1, value length 4, key 7, then the number 3 in four bytes.
    EXPECT_EQ(one, Bytes({1, 0, 4, 0, 7, 3, 0, 0, 0}));

    std::string two = Append(one, CUserDataInfo::KEY_H323_INVITE_TYPE, &kInviteType);
    // Only the count changes in the existing bytes, from 1 to 2; the new pair goes to the end.
    EXPECT_EQ(two, Bytes({2, 0, 4, 0, 7, 3, 0, 0, 0, 1, 0, 1, 2}));

    CRtString empty;
    // A text value includes its own two-byte length, so even an empty text makes a value of length
    // 2.
    EXPECT_EQ(Append("", CUserDataInfo::KEY_PSTN_PHONE_NUMBER, &empty),
              Bytes({1, 0, 2, 0, 8, 0, 0}));
    unsigned short bandwidth = 0x0102;
    EXPECT_EQ(Append("", CUserDataInfo::KEY_HARDWARE_NET_BANDWIDTH, &bandwidth),
              Bytes({1, 0, 2, 0, 2, 2, 1}));
}

TEST(CUserDataInfo, AppendingToABareCountKeepsOnlyTheIncrementedCount) {
    // The old count is raised without checking that its pairs exist: 5 becomes 6 although only one
    // pair follows.
    EXPECT_EQ(Append(Bytes({5, 0}), CUserDataInfo::KEY_H323_INVITE_TYPE, &kInviteType),
              Bytes({6, 0, 1, 0, 1, 2}));
}

TEST(CUserDataInfo, AppendingMayWriteIntoItsOwnInput) {
    CRtString data;
    for (int i = 0; i < 3; ++i) {
        // The same string is input and output, so the old content must be read before the output
        // is written.
        ASSERT_EQ(CUserDataInfo::ConvertDataToString(
                      data, Pair(CUserDataInfo::KEY_H323_INVITE_TYPE, &kInviteType), data),
                  RT_OK);
    }
    EXPECT_EQ(data, Bytes({3, 0, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2}));
}

TEST(CUserDataInfo, AppendingIsRefusedForAOneByteStringAnUnknownKeyOrAFullString) {
    CRtString out = "untouched";
    EXPECT_EQ(CUserDataInfo::ConvertDataToString(
                  Bytes({1}), Pair(CUserDataInfo::KEY_COURSE_NUM, &kCourse), out),
              RT_ERROR_PARTIAL_DATA);
    EXPECT_EQ(CUserDataInfo::ConvertDataToString("", Pair(9, &kCourse), out), RT_ERROR_INVALID_ARG);
    EXPECT_EQ(CUserDataInfo::ConvertDataToString("", Pair(7, nullptr), out), RT_ERROR_INVALID_ARG);
    // 32762 characters plus 2 bytes of count, 2 of pair length, 1 of key and 2 of text length
    // would make 32769 bytes, which is refused.
    CRtString big(std::string(0x7FFA, 'x'));
    EXPECT_EQ(CUserDataInfo::ConvertDataToString("", Pair(CUserDataInfo::KEY_TEXT, &big), out),
              RT_ERROR_INVALID_ARG);
    // A count of 0xFFFF cannot be raised without wrapping to 0.
    EXPECT_EQ(CUserDataInfo::ConvertDataToString(
                  Bytes({0xFF, 0xFF}), Pair(CUserDataInfo::KEY_COURSE_NUM, &kCourse), out),
              RT_ERROR_INVALID_ARG);
    // None of the refused calls may have written to the output.
    EXPECT_EQ(out, "untouched");
}

TEST(CUserDataInfo, DecodingSplitsThePairsInOrder) {
    CUserDataInfo info(Bytes({2, 0, 4, 0, 7, 3, 0, 0, 0, 1, 0, 1, 2}));
    EXPECT_EQ(info.Decode(), RT_OK);
    tagUserInfoPair pair;
    ASSERT_EQ(info.GetIndexValue(0, pair), RT_OK);
    EXPECT_EQ(pair.m_byKey, 7);
    EXPECT_EQ(ValueOf(pair), Bytes({3, 0, 0, 0}));
    ASSERT_EQ(info.GetIndexValue(1, pair), RT_OK);
    EXPECT_EQ(pair.m_byKey, 1);
    EXPECT_EQ(ValueOf(pair), Bytes({2}));
    EXPECT_EQ(info.GetIndexValue(2, pair), RT_ERROR_FAILURE);

    tagUserInfoPair found;
    EXPECT_EQ(info.GetPaireType(1, found), RT_OK);
    EXPECT_EQ(found.m_byKey, 1);
    EXPECT_EQ(ValueOf(found), Bytes({2}));
    tagUserInfoPair missing;
    // A key that is not there still returns RT_OK, so callers must test m_pValue for null.
    EXPECT_EQ(info.GetPaireType(5, missing), RT_OK);
    EXPECT_EQ(missing.m_pValue, nullptr);
}

TEST(CUserDataInfo, TextValuesKeepTheirOwnLength) {
    CRtString phone = "12345";
    CUserDataInfo info(Append("", CUserDataInfo::KEY_PSTN_PHONE_NUMBER, &phone));
    EXPECT_EQ(info.Decode(), RT_OK);
    tagUserInfoPair pair;
    info.GetPaireType(CUserDataInfo::KEY_PSTN_PHONE_NUMBER, pair);
    // The value fetched is the text with its two-byte length in front, 7 bytes for five
    // characters.
    EXPECT_EQ(ValueOf(pair), Str("12345"));
}

// Strings that end inside their pairs: the complete pairs before the cut stay available.
struct CutRow {
    const char* name;
    std::string data;
    // The number of whole pairs before the cut, which is also the first index that must fail.
    unsigned complete;
};

class CUserDataInfoCut : public testing::TestWithParam<CutRow> {};

TEST_P(CUserDataInfoCut, StringEndingInsideAPairGivesShortDataAndTheWholePairs) {
    CUserDataInfo info(GetParam().data);
    EXPECT_EQ(info.Decode(), RT_ERROR_PARTIAL_DATA);
    tagUserInfoPair pair;
    for (unsigned i = 0; i < GetParam().complete; ++i)
        EXPECT_EQ(info.GetIndexValue(i, pair), RT_OK);
    EXPECT_EQ(info.GetIndexValue(GetParam().complete, pair), RT_ERROR_FAILURE);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CUserDataInfoCut,
    testing::Values(CutRow{"CountSaysThreeOnePresent", Bytes({3, 0, 1, 0, 1, 2}), 1},
                    CutRow{"OneByteString", Bytes({1}), 0},
                    CutRow{"CutInsideLength", Bytes({1, 0, 4}), 0},
                    CutRow{"CutBeforeKey", Bytes({1, 0, 4, 0}), 0},
                    CutRow{"LengthBeyondTheData", Bytes({1, 0, 0xFF, 0xFF, 6, 1, 2}), 0},
                    CutRow{"SecondPairCut", Bytes({2, 0, 1, 0, 1, 2, 4, 0, 7, 3}), 1}),
    [](const testing::TestParamInfo<CutRow>& info) { return info.param.name; });

TEST(CUserDataInfo, EmptyStringHoldsNoPairs) {
    // Braces are needed here: with parentheses the line would declare a function. An empty string
    // is valid and holds no pairs, while a string of one byte is an error.
    CUserDataInfo info{CRtString()};
    EXPECT_EQ(info.Decode(), RT_OK);
    tagUserInfoPair pair;
    EXPECT_EQ(info.GetIndexValue(0, pair), RT_ERROR_FAILURE);
    EXPECT_EQ(info.GetCount(), 0);
}

// Untrusted bytes into the controller decoder: cut messages, unknown type words, counts that
// claim more than the message holds, damaged bytes. Every case ends in the documented result
// and a log line, with no PDU left behind; the buffers are exactly the data's size, so the
// sanitizer build catches any read past the data.
#include <gtest/gtest.h>

#include <set>

#include "support/GcPduRows.h"
#include "support/LogCapture.h"

using namespace gcrows;

namespace {

// The results that damaged or random input may end in. Those tests cannot know which one a given
// byte leads to, so they ask only for membership; an unexpected code fails them.
const std::set<int> kCleanResults = {RT_OK, RT_ERROR_FAILURE, RT_ERROR_OUT_OF_MEMORY,
                                     CGcClientPduDecoder::UNKNOWN_PDU_TYPE};

// The holder is local, so a PDU that was decoded is released before the result is returned.
// `unread` may stay null when the caller does not need the number of bytes left over.
int DecodeOnly(const std::string& bytes, unsigned* unread = nullptr) {
    CRtAutoPtr<CGcPduBase> holder;
    return Decode(bytes, holder, unread);
}

}  // namespace

class GcClientPduCut : public testing::TestWithParam<GcRow> {};

// Cuts start at 2 because with less than the whole type word the message is of unknown type, not a
// failed decode. The data block at the end is taken off the length first: in a message of 20 bytes
// with 4 of data, cuts at 2 to 15 must fail and cuts at 16 to 19 must succeed. With no data block
// the second loop does not run.
TEST_P(GcClientPduCut, MessageCutInsideItsFieldsIsRefusedWith10001) {
    const std::string& bytes = GetParam().bytes;
    size_t fields = bytes.size() - GetParam().dataLength;
    for (size_t keep = 2; keep < fields; ++keep)
        EXPECT_EQ(DecodeOnly(bytes.substr(0, keep)), RT_ERROR_FAILURE) << "cut at " << keep;
    // A data block may be any length, none included.
    for (size_t keep = fields; keep < bytes.size(); ++keep)
        EXPECT_EQ(DecodeOnly(bytes.substr(0, keep)), RT_OK) << "cut at " << keep;
}

// Leaves the two bytes of the type word alone, so the damage reaches the fields of the row's own
// PDU type. Decoding may still succeed, for instance when the byte is plain text.
TEST_P(GcClientPduCut, EveryDamagedByteEndsCleanly) {
    const std::string& bytes = GetParam().bytes;
    for (size_t at = 2; at < bytes.size(); ++at) {
        // Zero, all bits set, the top bit alone and all bits but the top one: in a length or count
        // these give empty, huge and sign-changing values.
        for (char value : {'\x00', '\xFF', '\x80', '\x7F'}) {
            std::string damaged = bytes;
            damaged[at] = value;
            int rv = DecodeOnly(damaged);
            EXPECT_TRUE(kCleanResults.count(rv)) << "byte " << at << " gave " << rv;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, GcClientPduCut, testing::ValuesIn(Rows()), RowName);

TEST(GcClientPduUntrusted, CutMessageIsLoggedWithItsType) {
    LogCapture log;
    // The string claims 5 bytes and only 2 follow.
    EXPECT_EQ(DecodeOnly(Le16(10116) + Le16(5) + "ab"), RT_ERROR_FAILURE);
    EXPECT_TRUE(log.InfoHas("CGcClientPduDecoder::DecodePdu, decode failed, type=10116, rv=10001"))
        << log.Info();
}

// Type words outside the controller range, or no type word at all.
struct UnknownRow {
    const char* name;
    std::string bytes;
    // The type expected in the log line, 0 where the message is too short to hold one.
    unsigned type;
};

class GcClientPduUnknown : public testing::TestWithParam<UnknownRow> {};

// The unread count must equal the full size, so the type word itself is not consumed either and
// the caller still has the message as it arrived.
TEST_P(GcClientPduUnknown, IsRefusedWith1236AndAWarningAndNothingIsConsumed) {
    LogCapture log;
    unsigned unread = 0;
    EXPECT_EQ(DecodeOnly(GetParam().bytes, &unread), CGcClientPduDecoder::UNKNOWN_PDU_TYPE);
    EXPECT_EQ(unread, GetParam().bytes.size());
    EXPECT_TRUE(log.InfoHas("CGcClientPduDecoder::DecodePdu, unknown pdu type! type=" +
                            std::to_string(GetParam().type)))
        << log.Info();
}

// 10100 and 10119 lie directly outside the accepted range of 10101 to 10118. The zeros behind most
// words provide a body, so it is the type and not a lack of bytes that causes the refusal.
INSTANTIATE_TEST_SUITE_P(
    TypeWords, GcClientPduUnknown,
    testing::Values(UnknownRow{"Empty", "", 0}, UnknownRow{"OneByte", Bytes({0x83}), 0},
                    UnknownRow{"Zero", Le16(0) + Zeros(8), 0},
                    UnknownRow{"BelowTheRange", Le16(10100) + Zeros(8), 10100},
                    UnknownRow{"AboveTheRange", Le16(10119) + Zeros(8), 10119},
                    UnknownRow{"AllOnes", Le16(0xFFFF), 0xFFFF},
                    // A conference-server type word is not a controller PDU.
                    UnknownRow{"ConferenceServerJoin", Le16(101) + Zeros(40), 101}),
    [](const testing::TestParamInfo<UnknownRow>& info) { return info.param.name; });

// Counts that claim more entries than the message holds, one row per list.
struct ClaimRow {
    const char* name;
    std::string bytes;
    const char* logged;
};

class GcClientPduClaims : public testing::TestWithParam<ClaimRow> {};

// The result must be the decode failure and not the out-of-memory code, even for a count of
// 4294967295. Where the log line has a `read` number, it tells how many entries were complete
// before the data ran out.
TEST_P(GcClientPduClaims, CountBeyondTheDataIsRefusedWithoutReservingForIt) {
    LogCapture log;
    EXPECT_EQ(DecodeOnly(GetParam().bytes), RT_ERROR_FAILURE);
    EXPECT_TRUE(log.InfoHas(GetParam().logged)) << log.Info();
}

// "ServerListOneShort" claims three entries and holds two, and the two bytes behind them are too
// few for a third, hence read=2. "SecondIspOneShort" has a valid empty first list; the second has
// a name but no address, hence read=0. The description row replaces the last four bytes of the
// conference, its resource count, with the huge value.
INSTANTIATE_TEST_SUITE_P(
    Lists, GcClientPduClaims,
    testing::Values(
        ClaimRow{"ServerListOfFourBillion",
                 Le16(10112) + Str("") + Str("") + Le32(0xFFFFFFFFu) + FullBytes("a", 1, 2) +
                     FullBytes("b", 2, 2),
                 "CGcTransportAddressCodec::ReadList, list shorter than its count, "
                 "count=4294967295, read=2"},
        ClaimRow{
            "ServerListOneShort",
            Le16(10108) + Str("") + Str("") + Le32(3) + FullBytes("a", 1, 2) +
                FullBytes("b", 1, 2) + Le16(1),
            "CGcTransportAddressCodec::ReadList, list shorter than its count, count=3, read=2"},
        ClaimRow{"PingServersOfFourBillion",
                 Le16(10118) + Str("ISP") + Le32(0xFFFFFFFFu) + Str("A") + Str("10.0.0.1:9000"),
                 "IspPingServersInfo::Decode, list shorter than its count, count=4294967295, "
                 "read=1"},
        ClaimRow{"SecondIspOneShort",
                 Le16(10118) + Str("ISP") + Le32(0) + Str("other") + Le32(1) + Str("A"),
                 "IspPingServersInfo::Decode, list shorter than its count, count=1, read=0"},
        ClaimRow{"DescriptionResourcesOfFourBillion",
                 Le16(10111) + ConferenceBytes().substr(0, ConferenceBytes().size() - 4) +
                     Le32(0xFFFFFFFFu) + UserBytes() + Str("") + Le32(0) + Le16(1) + Le32(0),
                 "CConfDetailInfo::Decode, resource count beyond the data"}),
    [](const testing::TestParamInfo<ClaimRow>& info) { return info.param.name; });

// The first two lengths, 65535 and 32766, far exceed the 3 bytes present and lie on both sides of
// the 16-bit sign bit. In the third message the string fits, so the refusal comes from the fields
// behind it.
TEST(GcClientPduUntrusted, StringLengthBeyondTheMessageIsRefused) {
    EXPECT_EQ(DecodeOnly(Le16(10116) + Le16(0xFFFF) + "abc"), RT_ERROR_FAILURE);
    EXPECT_EQ(DecodeOnly(Le16(10116) + Le16(0x7FFE) + "abc"), RT_ERROR_FAILURE);
    EXPECT_EQ(DecodeOnly(Le16(10103) + Le16(3) + "who" + Zeros(7)), RT_ERROR_FAILURE);
}

TEST(GcClientPduUntrusted, RandomBytesBehindEveryTypeWordEndCleanly) {
    // A fixed-seed generator, so a failure repeats.
    unsigned state = 2024;
    // Unsigned arithmetic wraps by definition, so the sequence is the same on each platform with a
    // 32-bit unsigned. The byte is taken from bit 16 upwards because the low bits of such a
    // generator repeat after a short period.
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return static_cast<char>(state >> 16);
    };
    // Covers the 18 controller types with 60 messages each, 1080 in all.
    for (unsigned type = 10101; type <= 10118; ++type) {
        for (int round = 0; round < 60; ++round) {
            std::string bytes = Le16(type);
            // The cast keeps a negative char from turning into an enormous size. The length falls
            // between 0 and 79, and 0 leaves a bare type word.
            size_t length = static_cast<unsigned char>(next()) % 80;
            for (size_t i = 0; i < length; ++i) bytes += next();
            int rv = DecodeOnly(bytes);
            EXPECT_TRUE(kCleanResults.count(rv)) << type << " gave " << rv;
        }
    }
}

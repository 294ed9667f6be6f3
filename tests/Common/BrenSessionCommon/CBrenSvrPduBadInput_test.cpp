// Untrusted bytes into the decoding factory: cut PDUs, damaged bytes, counts and lengths beyond
// the data. Every case ends in a result code, never in a read past the data (the buffers are
// exactly the data's size, so the sanitizer build catches any) or an allocation by a count the
// bytes cannot back.
#include <gtest/gtest.h>

#include <set>

#include "support/BrenPduTable.h"
#include "support/BrenWire.h"

using namespace pdutable;
using namespace wire;

namespace {

// The results that count as a clean end. RT_OK belongs here because some PDUs keep the records
// they could read and do not report a short list.
const std::set<int> kCleanResults = {RT_OK, RT_ERROR_FAILURE, RT_ERROR_OUT_OF_MEMORY,
                                     BREN_SVR_PDU_UNKNOWN};

// Decodes once and checks what the factory promises its callers: a PDU comes back exactly when the
// result is RT_OK, with one reference that the caller has to give up. The cut, damage, claim and
// random tests all go through here, so each of their inputs is held to that.
int DecodeAndRelease(const std::string& bytes) {
    Received in(bytes);
    CBrenSvrPduBase* pdu = nullptr;
    int rv = CBrenSvrPduBase::DecodePdu(in.Block(), pdu);
    EXPECT_LE(in.Unread(), bytes.size());
    EXPECT_EQ(pdu != nullptr, rv == RT_OK);
    if (pdu) {
        EXPECT_EQ(pdu->GetReference(), 1u);
        pdu->ReleaseReference();
    }
    return rv;
}

// This PDU comes straight from the row's make function and is owned by the unique_ptr, unlike
// decoded ones, which are given up through ReleaseReference.
std::string EncodedRow(const PduRow& row) {
    std::unique_ptr<CBrenSvrPduBase> pdu(row.make());
    return Encode(*pdu);
}

}  // namespace

class CBrenSvrPduUntrusted : public testing::TestWithParam<PduRow> {};

TEST_P(CBrenSvrPduUntrusted, EveryCutEndsCleanly) {
    std::string bytes = EncodedRow(GetParam());
    // Stops one byte short of the whole PDU. The cuts at 0 and 1 leave no complete type word,
    // which the factory answers as an unknown PDU.
    for (size_t keep = 0; keep < bytes.size(); ++keep) {
        int rv = DecodeAndRelease(bytes.substr(0, keep));
        EXPECT_TRUE(kCleanResults.count(rv)) << "cut at " << keep << " gave " << rv;
    }
}

TEST_P(CBrenSvrPduUntrusted, EveryDamagedByteEndsCleanly) {
    std::string bytes = EncodedRow(GetParam());
    // Past the type word, so the same class reads the damage.
    for (size_t at = 2; at < bytes.size(); ++at) {
        // In a count or length these give zero, all bits set, the sign bit alone and the largest
        // positive byte.
        for (char value : {'\x00', '\xFF', '\x80', '\x7F'}) {
            // A fresh copy each time, so that one byte at a time is wrong.
            std::string damaged = bytes;
            damaged[at] = value;
            int rv = DecodeAndRelease(damaged);
            EXPECT_TRUE(kCleanResults.count(rv)) << "byte " << at << " gave " << rv;
        }
    }
}

// A row added to FactoryRows is cut and damaged without any change here.
INSTANTIATE_TEST_SUITE_P(EveryType, CBrenSvrPduUntrusted, testing::ValuesIn(FactoryRows()),
                         RowName);

// Counts and lengths that claim more than the PDU holds, one row per field.
struct ClaimRow {
    const char* name;
    std::string bytes;
    // The exact code is expected, not just a clean one, so a list that starts or stops reporting
    // short data shows up.
    int result;
};

class CBrenSvrPduClaims : public testing::TestWithParam<ClaimRow> {};

TEST_P(CBrenSvrPduClaims, ClaimBeyondTheDataIsRefused) {
    EXPECT_EQ(DecodeAndRelease(GetParam().bytes), GetParam().result);
}

// Two privilege rows show where the line runs. A record takes 12 + 4 + 4 = 20 bytes: three claimed
// with 20 bytes present are refused, while two claimed with 30 present give RT_OK although the
// second is cut. DescriptionResourceCountOneShort claims two resources and brings one of 15 bytes,
// the near miss beside the huge counts.
INSTANTIATE_TEST_SUITE_P(
    Fields, CBrenSvrPduClaims,
    testing::Values(
        ClaimRow{"ResourceListCount", Header(108) + Le16(0xFFFF) + Zeros(16), RT_ERROR_FAILURE},
        ClaimRow{"ChannelListCount", Header(109) + Le16(0xFFFF) + Zeros(44), RT_ERROR_FAILURE},
        ClaimRow{"RosterListCount", Header(110) + Le16(0xFFFF), RT_ERROR_FAILURE},
        ClaimRow{"PrivilegeListCount", Header(111) + Le16(3) + Zeros(20), RT_ERROR_FAILURE},
        ClaimRow{"SubConferenceListCount", Header(130) + Le16(0x8000) + Zeros(100),
                 RT_ERROR_FAILURE},
        ClaimRow{"SessionRosterListCount", Header(207) + Le32(0) + Le16(0xFFFF) + Zeros(19),
                 RT_ERROR_FAILURE},
        ClaimRow{"SessionResourceCount", Header(120) + Le32(0) + Str("") + Le16(0xFFFF),
                 RT_ERROR_FAILURE},
        ClaimRow{"AddressCount", Header(102) + Str("") + Le32(0) + Zeros(36) + Le16(0xFFFF),
                 RT_ERROR_FAILURE},
        ClaimRow{"DescriptionResourceCount", Header(101) + Zeros(38) + Le32(0xFFFFFFFF),
                 RT_ERROR_FAILURE},
        ClaimRow{"DescriptionResourceCountOneShort",
                 Header(101) + Zeros(38) + Le32(2) + Bytes({8}) + Str("") + Zeros(12),
                 RT_ERROR_FAILURE},
        ClaimRow{"MixedAudioCount", Le16(0xC12E) + Sid(1) + Sid(2) + Bytes({0xFF}) + Le16(1) + "x",
                 RT_ERROR_FAILURE},
        ClaimRow{"StringLengthFFFF", Header(203) + Le16(0xFFFF) + "abc", RT_ERROR_FAILURE},
        ClaimRow{"StringLengthNegativeAsSigned", Header(204) + Le16(0x8000) + Zeros(8),
                 RT_ERROR_FAILURE},
        ClaimRow{"StringLengthBeyondTheData", Header(511) + Le16(300) + "short", RT_ERROR_FAILURE},
        ClaimRow{"AudioLengthBeyondTheData", Le16(0xD12C) + Sid(1) + Le16(0x7FFE) + "pcm",
                 RT_ERROR_FAILURE},
        ClaimRow{"PhoneListCount", Header(512) + Bytes({1}) + Le16(0xFFFF), RT_ERROR_FAILURE},
        // Not reported by these PDUs' rules: the records that are there are kept.
        ClaimRow{"PrivilegeListShortInItsLastRecord", Header(111) + Le16(2) + Zeros(30), RT_OK},
        ClaimRow{"IdentifierListCount", Header(508) + Bytes({1}) + Le16(0xFFFF) + Sid(5), RT_OK}),
    [](const testing::TestParamInfo<ClaimRow>& info) { return info.param.name; });

TEST(CBrenSvrPduUntrusted, TextResourceLongerThanItsFieldNeverOverrunsIt) {
    // A resource update whose text value is 4000 bytes, between two sound updates.
    std::string sound = Encode(samples::ResourceUpdate());
    // Type 1 is a text resource whose field holds 256 bytes. Owner, second value and action byte
    // follow the 4000 letters, so the third update is found only if all of them are skipped.
    std::string oversize =
        Bytes({1}) + Str("big") + Str(std::string(4000, 'T')) + Le32(1) + Le32(2) + Bytes({0});
    std::string bytes = Header(108) + Le16(3) + sound + oversize + sound;
    Received in(bytes);
    CBrenSvrPduBase* raw = nullptr;
    // The list as a whole succeeds: a refused text in one record is not passed on as the result of
    // the PDU.
    ASSERT_EQ(CBrenSvrPduBase::DecodePdu(in.Block(), raw), RT_OK);
    CRtAutoPtr<CBrenSvrPduBase> holder;
    // The holder gets the PDU before the assertions below, which leave the test early when they
    // fail.
    holder.ParaOut() = raw;
    auto* pdu = dynamic_cast<CBrenSvrUpdateConfResourcePdu*>(raw);
    ASSERT_NE(pdu, nullptr);
    ASSERT_EQ(pdu->GetNumResource(), 3);
    const CUpdateResource* updates = pdu->GetUpdateResources();
    EXPECT_EQ(updates[1].m_record.m_name, "big");
    EXPECT_EQ(updates[1].m_record.m_value[0], 0) << "the refused text is not kept";
    EXPECT_EQ(updates[2].m_record.GetValue(), 0x12345678u) << "the record after it still reads";
}

TEST(CBrenSvrPduUntrusted, NestedDescriptionClaimingMoreResourcesAllocatesNone) {
    // A sub-conference update whose description claims four billion resources.
    std::string description = Zeros(38) + Le32(0xFFFFFFFF);
    std::string record =
        Sid(0x09000001) + Le32(1) + Le32(2) + Le32(0) + Le32(0) + description + Bytes({0});
    std::string bytes = Header(130) + Le16(1) + record;
    Received in(bytes);
    CBrenSvrPduBase* raw = nullptr;
    int rv = CBrenSvrPduBase::DecodePdu(in.Block(), raw);
    // Either answer is allowed here. If the PDU was refused, raw is null, the cast gives null as
    // well and the check below is skipped.
    EXPECT_TRUE(kCleanResults.count(rv));
    CRtAutoPtr<CBrenSvrPduBase> holder;
    holder.ParaOut() = raw;
    auto* pdu = dynamic_cast<CBrenSvrUpdateSubConferencePdu*>(raw);
    if (pdu && pdu->GetNumSubConference() == 1) {
        EXPECT_EQ(pdu->GetUpdateSubConferences()[0].m_info.GetResourceCount(), 0u);
    }
}

TEST(CBrenSvrPduUntrusted, RandomBytesEndCleanly) {
    // A fixed-seed generator, so a failure repeats.
    unsigned state = 12345;
    // Unsigned arithmetic wraps by definition, so the sequence is the same on each platform. The
    // state runs on from row to row, which means that a new row changes the bytes the later rows
    // get.
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return static_cast<char>(state >> 16);
    };
    for (const PduRow& row : FactoryRows()) {
        // The row's own type word is kept so that the bytes reach that class; wholly random ones
        // would mostly end as an unknown type.
        std::string head = EncodedRow(row).substr(0, 2);
        for (int round = 0; round < 40; ++round) {
            std::string bytes = head;
            // The cast to unsigned keeps the remainder from being negative, so between 0 and 95
            // bytes follow the type word.
            size_t length = static_cast<unsigned char>(next()) % 96;
            for (size_t i = 0; i < length; ++i) bytes += next();
            int rv = DecodeAndRelease(bytes);
            EXPECT_TRUE(kCleanResults.count(rv)) << row.name << " gave " << rv;
        }
    }
}

/*
 * Fixes the wire form of the PDU header and the ways of reading it back. The type word comes first
 * and decides which other fields travel; decoding fills in an implied value for one that is left
 * out. PeekType and PeekPduHead read without moving the block, while DecodePdu picks a class by
 * the type word, consumes one PDU and hands out one reference. Headers go through these paths
 * whole, cut short and with types the factory does not know, and the log is captured where a
 * failure has to be reported.
 */
#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

#include <gtest/gtest.h>

#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveConfRspnPdu.h"
#include "support/BrenWire.h"
#include "support/LogCapture.h"

using namespace wire;

namespace {

// Unsigned, so a decoded virtual IP is cast before it is compared with this.
const unsigned long long kAudioVip = 0xFE00000000000000ull;

// Each field gets a value of its own, so a swapped or missing one changes the bytes. The priority
// DP_LOW matters too: it differs from what the compact headers imply.
CBrenSvrPduBase SampleHeader(unsigned short type) {
    CBrenSID src(0x01000001), dst(0x02000002);
    src.SetVirtualIP(3);
    dst.SetVirtualIP(4);
    return CBrenSvrPduBase(type, src, dst, 0x0A0B0C0D, DP_LOW);
}

}  // namespace

TEST(CBrenSvrPduBase, LeaveResponseFromEmptyIdentifiersIsThePlainHeaderAlone) {
    CBrenSvrLeaveConfRspnPdu pdu(CBrenSID(0), CBrenSID(0));
    // Type 104, two empty identifiers of 12 bytes, a data flag of 1 and a priority of 1: 2 + 24 +
    // 4 + 2 = 32 bytes.
    EXPECT_EQ(Encode(pdu), Bytes({0x68, 0}) + Zeros(24) + Bytes({1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(pdu.GetLength(), 32u);
}

TEST(CBrenSvrPduBase, PlainHeaderCarriesDestinationBeforeSourceAndATwoBytePriority) {
    // The constructor takes the source first and the wire has the destination first; the virtual
    // IPs 3 and 4 tell them apart.
    CBrenSvrPduBase header = SampleHeader(201);
    EXPECT_EQ(Encode(header),
              Le16(201) + Sid(0x02000002, 4) + Sid(0x01000001, 3) + Le32(0x0A0B0C0D) + Le16(3));
}

// The compact headers: which fields travel, and what decoding implies for the others.
struct CompactRow {
    const char* name;
    unsigned short type;
    std::string fields;  // after the type word, for the sample header
    // Counts the type word: 2 + 12 for one identifier, 2 + 24 for two.
    unsigned length;
    // What the decoded destination must hold. Where the destination travels this is the sample's
    // own value, otherwise the one implied by the type.
    unsigned long long impliedDstVip;
    unsigned impliedDst;
    unsigned impliedFlag;
};

class CBrenSvrPduCompactHeader : public testing::TestWithParam<CompactRow> {};

TEST_P(CBrenSvrPduCompactHeader, LeavesOutTheFieldsItsTypeWordMarksAbsent) {
    const CompactRow& row = GetParam();
    // The sample sets all the fields, also those its type cannot carry, and encoding has to drop
    // them without an error.
    CBrenSvrPduBase header = SampleHeader(row.type);
    EXPECT_EQ(header.GetLength(), row.length);
    std::string bytes = Encode(header);
    EXPECT_EQ(bytes, Le16(row.type) + row.fields);
    EXPECT_EQ(bytes.size(), row.length);

    Received in(bytes);
    CBrenSvrPduBase decoded;
    EXPECT_EQ(decoded.Decode(in.Block()), RT_OK);
    EXPECT_EQ(decoded.GetType(), row.type);
    EXPECT_EQ(decoded.GetdstID().GetBuffer(), row.impliedDst);
    EXPECT_EQ(static_cast<unsigned long long>(decoded.GetdstID().GetVirtualIP()),
              row.impliedDstVip);
    // The sample's 0x0A0B0C0D does not survive: 3, 4 or 2 comes back, depending on the type.
    EXPECT_EQ(decoded.GetDataFlag(), row.impliedFlag);
    // Sent as DP_LOW and read as DP_HIGH, since none of the three types carries a priority. A
    // sender cannot lower it with a compact header.
    EXPECT_EQ(decoded.GetPriority(), DP_HIGH);
}

// Audio carries only its source and is given the fixed audio destination 0x00600300. Share data
// carries only its destination, and mixed audio carries both.
INSTANTIATE_TEST_SUITE_P(
    Types, CBrenSvrPduCompactHeader,
    testing::Values(CompactRow{"Audio", 0xD12C, Sid(0x01000001, 3), 14, kAudioVip, 0x00600300, 3},
                    CompactRow{"MixedAudio", 0xC12E, Sid(0x02000002, 4) + Sid(0x01000001, 3), 26, 4,
                               0x02000002, 4},
                    CompactRow{"ShareData", 0xE12D, Sid(0x02000002, 4), 14, 4, 0x02000002, 2}),
    [](const testing::TestParamInfo<CompactRow>& info) { return info.param.name; });

TEST(CBrenSvrPduBase, ShareDataHeaderReadsAnEmptySource) {
    Received in(Le16(0xE12D) + Sid(0x02000002));
    CBrenSvrPduBase decoded;
    EXPECT_EQ(decoded.Decode(in.Block()), RT_OK);
    EXPECT_EQ(decoded.GetsrcID(), CBrenSID(0));
}

TEST(CBrenSvrPduBase, TestTypeIsNonzeroWhenTheFieldIsPresent) {
    // The constants are named for absence, yet the answer is nonzero for presence. A caller has to
    // read 0 as "this field is not in the header".
    EXPECT_NE(CBrenSvrPduBase::TestType(101, CBrenSvrPduBase::TYPE_NO_DESTINATION), 0);
    EXPECT_EQ(CBrenSvrPduBase::TestType(0xD12C, CBrenSvrPduBase::TYPE_NO_DESTINATION), 0);
    EXPECT_NE(CBrenSvrPduBase::TestType(0xD12C, CBrenSvrPduBase::TYPE_NO_SOURCE), 0);
    EXPECT_EQ(CBrenSvrPduBase::TestType(0xE12D, CBrenSvrPduBase::TYPE_NO_SOURCE), 0);
    EXPECT_EQ(CBrenSvrPduBase::TestType(0xC12E, CBrenSvrPduBase::TYPE_NO_DATA_FLAG), 0);
    EXPECT_EQ(CBrenSvrPduBase::TestType(0xC12E, CBrenSvrPduBase::TYPE_NO_PRIORITY), 0);
}

TEST(CBrenSvrPduBase, PeekTypeReadsWithoutConsuming) {
    Received in(Bytes({0x2C, 0xD1, 0}));
    // Any value other than the expected one would do; it shows that the peek wrote the result.
    unsigned short type = 7;
    EXPECT_EQ(CBrenSvrPduBase::PeekType(in.Block(), type), RT_OK);
    EXPECT_EQ(type, 0xD12C);
    EXPECT_EQ(in.Unread(), 3u);
    Received shortBlock(Bytes({0x2C}));
    // Too few bytes give a code of their own, and the type keeps the value of the peek before it.
    EXPECT_EQ(CBrenSvrPduBase::PeekType(shortBlock.Block(), type), RT_ERROR_PARTIAL_DATA);
    EXPECT_EQ(type, 0xD12C);
}

TEST(CBrenSvrPduBase, PeekPduHeadReadsUnvalidatedIdentifiersAndNeverMovesTheBlock) {
    // A type-1 source without virtual IP, which the validated form would refuse.
    std::string bytes = Le16(112) + Sid(0x02000002) + Sid(0x00100001) + Le32(9) + Le16(2) + "body";
    Received in(bytes);
    CBrenSvrPduBase head;
    EXPECT_EQ(CBrenSvrPduBase::PeekPduHead(in.Block(), head), RT_OK);
    EXPECT_EQ(head.GetType(), 112);
    EXPECT_EQ(head.GetsrcID(), CBrenSID(0x00100001));
    EXPECT_EQ(head.GetdstID(), CBrenSID(0x02000002));
    EXPECT_EQ(head.GetDataFlag(), 9u);
    EXPECT_EQ(head.GetPriority(), DP_NORMAL);
    EXPECT_EQ(in.Unread(), bytes.size());

    // The same head object is used again, so the implied destination and flag have to replace the
    // values left from the PDU above.
    Received audio(Le16(0xD12C) + Sid(0x5));
    EXPECT_EQ(CBrenSvrPduBase::PeekPduHead(audio.Block(), head), RT_OK);
    EXPECT_EQ(head.GetdstID(), CBrenSvrAudioDataPdu::s_DestID);
    EXPECT_EQ(head.GetDataFlag(), 3u);
}

// Headers cut inside each field: every failure leaves the block where it was.
struct PeekCutRow {
    const char* name;
    size_t keep;
    const char* logged;
};

class CBrenSvrPduPeekCut : public testing::TestWithParam<PeekCutRow> {};

TEST_P(CBrenSvrPduPeekCut, CutHeaderFailsWithItsLineAndLeavesTheBlock) {
    // Type 203 has the plain header of 32 bytes, so each cut falls inside a field that would be
    // there.
    std::string bytes = Encode(SampleHeader(203)).substr(0, GetParam().keep);
    Received in(bytes);
    LogCapture log;
    CBrenSvrPduBase head;
    EXPECT_EQ(CBrenSvrPduBase::PeekPduHead(in.Block(), head), RT_ERROR_FAILURE);
    EXPECT_EQ(in.Unread(), bytes.size());
    // Either log level will do, because the rows do not say at which one their line is written.
    EXPECT_TRUE(log.Info().find(GetParam().logged) != std::string::npos ||
                log.ErrorHas(GetParam().logged))
        << GetParam().logged;
}

// The plain header ends its type word at 2, the destination at 14, the source at 26, the data flag
// at 30 and the priority at 32. Each row keeps a number of bytes that ends inside one of these; 13
// and 31 miss a single byte.
INSTANTIATE_TEST_SUITE_P(
    Cuts, CBrenSvrPduPeekCut,
    testing::Values(PeekCutRow{"TypeWord", 1, "CBrenSvrPduBase::PeekPduHead, peektype failed. "},
                    PeekCutRow{"Destination", 13,
                               "../../../src/Common/BrenSessionCommon/BrenSvrPDU:133 Assert "
                               "failed: bsStream.IsGood()"},
                    PeekCutRow{"Source", 20,
                               "../../../src/Common/BrenSessionCommon/BrenSvrPDU:142 Assert "
                               "failed: bsStream.IsGood()"},
                    PeekCutRow{"DataFlag", 27,
                               "../../../src/Common/BrenSessionCommon/BrenSvrPDU:147 Assert "
                               "failed: bsStream.IsGood()"},
                    PeekCutRow{"Priority", 31,
                               "../../../src/Common/BrenSessionCommon/BrenSvrPDU:163 Assert "
                               "failed: bsStream.IsGood()"}),
    [](const testing::TestParamInfo<PeekCutRow>& info) { return info.param.name; });

// Type words the factory has no class for, and blocks too short for a type word.
struct UnknownRow {
    const char* name;
    std::string bytes;
    // 0 also stands for a block too short to hold a type word, so the log line alone does not tell
    // that from a real type 0.
    unsigned shownType;
};

class CBrenSvrPduUnknown : public testing::TestWithParam<UnknownRow> {};

TEST_P(CBrenSvrPduUnknown, FactoryRefusesWith1236AndLogsTheTypeWord) {
    Received in(GetParam().bytes);
    LogCapture log;
    // A pointer that is not null on entry proves that the factory itself clears it. Callers may
    // then test the pointer without having set it first.
    CBrenSvrPduBase* pdu = reinterpret_cast<CBrenSvrPduBase*>(1);
    EXPECT_EQ(CBrenSvrPduBase::DecodePdu(in.Block(), pdu), 1236);
    EXPECT_EQ(pdu, nullptr);
    // Nothing is consumed, so the caller still has the whole input after a refusal.
    EXPECT_EQ(in.Unread(), GetParam().bytes.size());
    EXPECT_TRUE(log.ErrorHas("CBrenSvrPduBase::DecodePdu, have no such pdu, pduType=" +
                             std::to_string(GetParam().shownType) + "\n"));
}

// The encoded samples are complete, well-formed headers; they are refused for their type alone.
INSTANTIATE_TEST_SUITE_P(
    Types, CBrenSvrPduUnknown,
    testing::Values(UnknownRow{"Empty", "", 0}, UnknownRow{"OneByte", Bytes({0x65}), 0},
                    UnknownRow{"Type100", Encode(SampleHeader(100)), 100},
                    UnknownRow{"Type128", Encode(SampleHeader(128)), 128},
                    UnknownRow{"BeginRecordRequest", Encode(SampleHeader(215)), 215},
                    UnknownRow{"EndRecordRequest", Encode(SampleHeader(217)), 217},
                    UnknownRow{"TelUserLeave", Encode(SampleHeader(516)), 516},
                    UnknownRow{"Type513", Encode(SampleHeader(513)), 513},
                    UnknownRow{"TypeZero", Bytes({0, 0, 1, 2}), 0},
                    UnknownRow{"TypeFFFF", Bytes({0xFF, 0xFF}), 65535}),
    [](const testing::TestParamInfo<UnknownRow>& info) { return info.param.name; });

TEST(CBrenSvrPduFactory, CutPduIsDroppedWithItsFailureAndLog) {
    std::string enroll = Encode(CBrenSvrEnrollConfRspnPdu(CBrenSID(1), CBrenSID(2), 0, 5));
    ASSERT_EQ(enroll.size(), 40u);
    // The PDU is the 32-byte header, a 4-byte result and a 4-byte flag. The cuts leave just the
    // type word, end inside the header, right after it, inside the result and one byte before the
    // end.
    for (size_t keep : {2u, 20u, 31u, 32u, 35u, 39u}) {
        Received in(enroll.substr(0, keep));
        LogCapture log;
        CBrenSvrPduBase* pdu = reinterpret_cast<CBrenSvrPduBase*>(1);
        EXPECT_EQ(CBrenSvrPduBase::DecodePdu(in.Block(), pdu), RT_ERROR_FAILURE) << keep;
        EXPECT_EQ(pdu, nullptr);
        EXPECT_TRUE(log.ErrorHas("CBrenSvrPduBase::DecodePdu, decode pdu failed, pduType=107"));
    }
    std::string leave = Encode(CBrenSvrLeaveConfRspnPdu(CBrenSID(1), CBrenSID(2)));
    // This PDU has nothing after its 32-byte header, so the failure has to come from the header
    // itself.
    Received in(leave.substr(0, 31));
    CBrenSvrPduBase* pdu = nullptr;
    EXPECT_EQ(CBrenSvrPduBase::DecodePdu(in.Block(), pdu), RT_ERROR_FAILURE);
}

TEST(CBrenSvrPduFactory, ConsumesOnlyItsPduAndHandsOutOneReference) {
    // The negative result shows that the sign survives the trip.
    std::string enroll = Encode(CBrenSvrEnrollConfRspnPdu(CBrenSID(1), CBrenSID(2), -4, 5));
    Received in(enroll + "next");
    CBrenSvrPduBase* pdu = nullptr;
    ASSERT_EQ(CBrenSvrPduBase::DecodePdu(in.Block(), pdu), RT_OK);
    // The four letters after the PDU stay in the block, where the next PDU would begin.
    EXPECT_EQ(in.Unread(), 4u);
    auto* response = dynamic_cast<CBrenSvrEnrollConfRspnPdu*>(pdu);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->GetEnrollResult(), -4);
    EXPECT_EQ(response->GetEnrollFlag(), 5u);
    EXPECT_EQ(pdu->GetReference(), 1u);
    // 0 means that the last reference is gone. response points to the same object, so neither
    // pointer may be used after this.
    EXPECT_EQ(pdu->ReleaseReference(), 0u);
}

// The speed record a probe sends to a ping server, and the ping servers' decoder, whose type
// space overlaps the controllers': 10101 is a speed record here and a connect request there.
#include "Common/PingSvrClientPdu/CClientNetSpeedRecordToPingSvr.h"

#include <gtest/gtest.h>

#include "Common/GcClientPdu/CGcClientPduCpRqst.h"
#include "Common/GcClientPdu/CGcClientPduDecoder.h"
#include "Common/PingSvrClientPdu/CPingServerPduDecoder.h"
#include "support/BrenWire.h"
#include "support/LogCapture.h"

using namespace wire;

namespace {

const std::string kRecord = "IsFirst|203.0.113.7|42ms";

// Decodes through the ping-server decoder; `pdu` starts as `before` so that the test can see
// whether the decoder touched it.
int DecodePingServer(const std::string& bytes, CRtAutoPtr<CPingSvrPduBase>& holder,
                     CPingSvrPduBase* before = nullptr) {
    Received in(bytes);
    CPingSvrPduBase* pdu = before;
    int rv = CPingServerPduDecoder::DecodePdu(in.Block(), pdu);
    if (rv == RT_OK) holder.ParaOut() = pdu;
    if (rv == CPingServerPduDecoder::UNKNOWN_PDU_TYPE) {
        EXPECT_EQ(pdu, before) << "an unknown type leaves the caller's pointer as it was";
    } else if (rv != RT_OK) {
        EXPECT_EQ(pdu, nullptr) << "a record that fails to decode leaves no PDU";
    }
    return rv;
}

}  // namespace

TEST(SpeedRecord, EncodesAsTypeWordThenTheRecordString) {
    CClientNetSpeedRecordToPingSvr pdu(kRecord);
    int rv = -1;
    std::string bytes = Encode(pdu, &rv);
    EXPECT_EQ(rv, RT_OK);
    EXPECT_EQ(Hex(bytes), Hex(Bytes({0x75, 0x27, 0x18, 0x00}) + kRecord));
    EXPECT_EQ(pdu.GetLength(), 2u + 2u + kRecord.size());
    EXPECT_EQ(Hex(Encode(CClientNetSpeedRecordToPingSvr())), "75 27 00 00");
}

TEST(SpeedRecord, DecodesIntoARecordHoldingOneReference) {
    CRtAutoPtr<CPingSvrPduBase> holder;
    ASSERT_EQ(DecodePingServer(Bytes({0x75, 0x27, 0x18, 0x00}) + kRecord, holder), RT_OK);
    auto* record = dynamic_cast<CClientNetSpeedRecordToPingSvr*>(holder.Get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetReference(), 1u);
    EXPECT_EQ(record->GetType(), 10101);
    EXPECT_EQ(record->GetRecord(), kRecord);
}

TEST(SpeedRecord, CutRecordIsRefusedWith10001AndLogged) {
    std::string bytes = Bytes({0x75, 0x27, 0x18, 0x00}) + kRecord;
    for (size_t keep = 2; keep < bytes.size(); ++keep) {
        CRtAutoPtr<CPingSvrPduBase> holder;
        EXPECT_EQ(DecodePingServer(bytes.substr(0, keep), holder), RT_ERROR_FAILURE) << keep;
    }
    LogCapture log;
    CRtAutoPtr<CPingSvrPduBase> holder;
    EXPECT_EQ(DecodePingServer(Le16(10101) + Le16(0xFFFF) + "x", holder), RT_ERROR_FAILURE);
    EXPECT_TRUE(log.InfoHas("CPingSvrPduBase::DecodePdu, decode failed, type=10101, rv=10001"))
        << log.Info();
}

TEST(SpeedRecord, OtherTypeWordsAreRefusedWith11100AndLeaveThePointerAlone) {
    CClientNetSpeedRecordToPingSvr sentinel;
    for (const std::string& bytes :
         {Le16(10102) + Zeros(4), Le16(0) + Zeros(30), Bytes({0x75}), std::string()}) {
        LogCapture log;
        CRtAutoPtr<CPingSvrPduBase> holder;
        EXPECT_EQ(DecodePingServer(bytes, holder, &sentinel),
                  CPingServerPduDecoder::UNKNOWN_PDU_TYPE);
        unsigned short type = bytes.size() >= 2 ? static_cast<unsigned char>(bytes[0]) |
                                                      static_cast<unsigned char>(bytes[1]) << 8
                                                : 0;
        EXPECT_TRUE(log.InfoHas("CPingSvrPduBase::DecodePdu, unknown pdu type! type=" +
                                std::to_string(type)))
            << log.Info();
    }
}

TEST(SpeedRecord, TheTwoDecodersReadType10101AsDifferentPdus) {
    std::string record = Encode(CClientNetSpeedRecordToPingSvr(kRecord));
    // The controller decoder reads the same bytes as the start of a connect request, which
    // the record is far too short to be.
    Received asController(record);
    CGcPduBase* controllerPdu = nullptr;
    EXPECT_EQ(CGcClientPduDecoder::DecodePdu(asController.Block(), controllerPdu),
              RT_ERROR_FAILURE);
    EXPECT_EQ(controllerPdu, nullptr);

    // And the ping servers' decoder reads an empty connect request as a speed record whose
    // text is empty (its first value, 0, taken for the text's length).
    CRtAutoPtr<CPingSvrPduBase> holder;
    ASSERT_EQ(DecodePingServer(Encode(CGcClientPduCpRqst()), holder), RT_OK);
    auto* speedRecord = dynamic_cast<CClientNetSpeedRecordToPingSvr*>(holder.Get());
    ASSERT_NE(speedRecord, nullptr);
    EXPECT_EQ(speedRecord->GetRecord(), "");
}

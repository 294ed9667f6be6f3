// The test server's side of the PDUs speaks the same wire as the client's classes.
#include "support/TestConfServerPdu.h"

#include <gtest/gtest.h>

#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrJoinConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrJoinConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRosterPdu.h"
#include "support/BrenSamples.h"

using namespace samples;

// Each request is encoded by the client's own class and read back by the server helper, so a field
// order or width that changes on one side alone fails here.
TEST(TestConfServerPdu, ReadsTheClientsJoinAndEnrolRequests) {
    CConfDetailInfo info;
    ASSERT_TRUE(TestConfServerPdu::ParseJoinRequest(
        TestConfServerPdu::Encode(CBrenSvrJoinConfRqstPdu(ConfInfo())), info));
    EXPECT_EQ(info.m_confID, "88001234");
    EXPECT_EQ(info.GetResourceCount(), 2u);

    CBrenRosterInfo roster;
    unsigned int flag = 0;
    // The encoded bytes are kept because they are read three ways below: as an enrol request, as a
    // join request that must be refused, and for their type number.
    CRtString enroll =
        TestConfServerPdu::Encode(CBrenSvrEnrollConfRqstPdu(kNode, kServer, 6, Roster()));
    ASSERT_TRUE(TestConfServerPdu::ParseEnrollRequest(enroll, roster, flag));
    EXPECT_EQ(flag, 6u);
    EXPECT_EQ(roster.GetAreaCode(), "north");
    // These bytes are well formed, so the refusal comes from their being another kind of PDU, not
    // from damaged input.
    EXPECT_FALSE(TestConfServerPdu::ParseJoinRequest(enroll, info));
    EXPECT_EQ(TestConfServerPdu::TypeOf(enroll), 106);
}

TEST(TestConfServerPdu, BuildsAnswersTheClientsClassesRead) {
    CRtString join = TestConfServerPdu::BuildJoinResponse(
        "88001234", 0, kNode, kServer, kTopServer,
        {TransportAddress("127.0.0.1", 7000, NET_PROTOCOL_TCP)});
    CRtAutoPtr<CBrenSvrPduBase> pdu = TestConfServerPdu::Decode(join);
    // The cast shows which class Decode chose. The result is a plain pointer into the object that
    // pdu holds, so it must not be used once pdu is reassigned below.
    auto* response = dynamic_cast<CBrenSvrJoinConfRspnPdu*>(pdu.Get());
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->GetdstID(), kNode);
    ASSERT_EQ(response->GetNumAddress(), 1);
    EXPECT_EQ(response->GetTransportAddress()[0].m_wPort, 7000);

    // Two rosters are sent so that reading index 1 proves the decoder steps correctly over the
    // whole first record.
    pdu = TestConfServerPdu::Decode(TestConfServerPdu::BuildRosterUpdate(
        kServer, kNode, {Roster(), Roster()}, UPDATE_TYPE_ADD));
    auto* roster = dynamic_cast<CBrenSvrUpdateRosterPdu*>(pdu.Get());
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(roster->GetNumRoster(), 2);
    EXPECT_EQ(roster->GetUpdateRosters()[1].m_record.GetUserId(), kNode);
}

TEST(TestConfServerPdu, RelaysSessionDataAndReadsAudio) {
    CBrenSID src, dst;
    unsigned int flag = 0;
    CRtString payload;
    ASSERT_TRUE(TestConfServerPdu::ParseApplicationData(
        TestConfServerPdu::BuildSessionData(kNode, kChannel, 7, CRtString("chat", 4)), src, dst,
        flag, payload));
    EXPECT_EQ(src, kNode);
    EXPECT_EQ(dst, kChannel);
    EXPECT_EQ(flag, 7u);
    EXPECT_EQ(payload, "chat");

    CRtString audio;
    ASSERT_TRUE(TestConfServerPdu::ParseAudio(
        TestConfServerPdu::Encode(CBrenSvrAudioDataPdu(kNode, CRtString("pcm", 3))), src, audio));
    EXPECT_EQ(audio, "pcm");
    // One byte is too short to decode; the failure shows as a null pointer inside the returned
    // holder.
    EXPECT_FALSE(TestConfServerPdu::Decode(CRtString("\x01", 1)).Get());
}

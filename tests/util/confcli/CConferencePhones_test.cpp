/*
 * Checks the telephone side of a conference: inviting, ejecting and cancelling phones, the
 * server's answers and updates, raw data for the telephone server, and H.323 invitations. Requests
 * are decoded again from what the command connection sent, so the tests see the fields as they
 * travel; replies are encoded and delivered, and show up as sink events. The fixture enrols before
 * its tests run, while the last test stops short of enrolment. One test also enrols a chat
 * session, because phone updates reach sessions as well as the conference's participant list.
 */
#include <gtest/gtest.h>

#include "Common/BrenSessionCommon/CAppDataBetweenClientAndTCS.h"
#include "Common/BrenSessionCommon/CBrenSvrInviteH323UserRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrInviteH323UserRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateIndicatePdu.h"
#include "Common/BrenSessionCommon/CCancelInviteTelUserPdu.h"
#include "Common/BrenSessionCommon/CInviteTelUserRequestPdu.h"
#include "Common/BrenSessionCommon/CInviteTelUserResponsePdu.h"
#include "Common/BrenSessionCommon/CTelUserUpdateIndication.h"
#include "Common/BrenSessionCommon/CUserDataInfo.h"
#include "support/ConferenceHarness.h"

namespace {

using H = ConferenceHarness;
// The same key names the session in the create message and in the enrolment response, so that the
// response finds the session just made.
const CSessionKey kChat(RT_SESS_TYPE_CHAT, 3);
const CBrenSID kSessionUser(CBrenSID::IType(2), 5, 10, 3, 0);
const CBrenSID kTcs(CBrenSID::IType(4), 7, 1, 0, 0);

// aSeq goes into the phone's identifier, so phones used together need different values; m_value
// and m_status are the same for all.
CPhoneInfo Phone(unsigned aSeq, const char* aNumber, const char* aName) {
    CPhoneInfo phone;
    phone.m_phoneId = CBrenSID(CBrenSID::IType(2), 5, aSeq, 0, 0);
    phone.m_phoneNumber = aNumber;
    phone.m_name = aName;
    phone.m_value = 0x8u;
    phone.m_status = 0x40000000u;
    return phone;
}

CRtString Encoded(const CBrenSvrPduBase& aPdu) { return TestConfServerPdu::Encode(aPdu); }

class ConferencePhones : public ::testing::Test {
protected:
    void SetUp() override { h.JoinToEnrolled(); }
    // A chat session that follows the roster, so that telephone participants reach it too.
    void EnrollRosterSession() {
        // The order matters: the create message makes the session appear in the sink, it is then
        // opened and enrolled, and only after that can the server's response complete the
        // enrolment.
        h.Deliver(Encoded(CBrenSvrSessionCreateIndicatePdu(H::Server(), H::Node(), H::TopServer(),
                                                           H::Node(), kChat, "", CBrenSID(),
                                                           CBrenSID(), CBrenSID())));
        ISessionClient* session = h.sink.sessions.back();
        h.Run([&] {
            session->OpenWith(&sessionSink);
            session->Enroll(0, nullptr, CSessRosterInfo(CBrenSID(), 0, "me"), 0x11);
        });
        h.Deliver(TestConfServerPdu::BuildSessionEnrollResponse(H::Server(), H::Node(), kChat,
                                                                kSessionUser, 0));
    }
    size_t Participants() {
        return h.Get<size_t>([&] { return h.conf->GetParticipants().size(); });
    }

    conftest::RecordingSessionSink sessionSink;  // outlives the conference
    H h;
};

TEST_F(ConferencePhones, InvitationsAndEjectionGoToTheTopServer) {
    std::list<CPhoneInfo> phones{Phone(40, "5550100", "ann"), Phone(41, "5550101", "bob")};
    EXPECT_EQ(0, h.Get<int>([&] { return h.conf->InvitePhones(phones); }));
    EXPECT_EQ(0, h.Get<int>([&] { return h.conf->EjectPhone(Phone(42, "5550102", "cy")); }));
    EXPECT_EQ(0, h.Get<int>([&] { return h.conf->CancelInvitePhone("5550103"); }));

    std::vector<conftest::SentBlock> sent = h.command.Sent();
    std::vector<CRtAutoPtr<CBrenSvrPduBase> > requests;
    // Invitation and ejection share type 509 and differ by operation, while cancelling goes out as
    // 511 with the bare number and is checked on its own below.
    for (const conftest::SentBlock& b : sent)
        if (b.Type() == 509) requests.push_back(TestConfServerPdu::DecodeRequest(b.bytes));
    ASSERT_EQ(requests.size(), 2u);
    struct Row {
        OpType type;
        std::vector<std::string> numbers;
    };
    // Two phones invited together travel in one request, with their order kept.
    const Row rows[] = {{OP_TYPE_INVITE, {"5550100", "5550101"}}, {OP_TYPE_EJECT, {"5550102"}}};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(requests[i].Get());
        auto* pdu = static_cast<CInviteTelUserRequestPdu*>(requests[i].Get());
        EXPECT_EQ(pdu->GetInviteType(), rows[i].type);
        EXPECT_EQ(pdu->GetSiteID(), 1u);
        EXPECT_EQ(pdu->GetInviterNodeID(), H::Node());
        EXPECT_EQ(pdu->GetsrcID(), H::Node());
        EXPECT_EQ(pdu->GetdstID(), H::TopServer());
        EXPECT_EQ(pdu->GetTelMeetingID(), 0u);
        std::vector<std::string> numbers;
        for (const CPhoneInfo& p : pdu->GetPhoneNos()) numbers.push_back(p.m_phoneNumber);
        EXPECT_EQ(numbers, rows[i].numbers);
    }
    CRtAutoPtr<CBrenSvrPduBase> cancel = TestConfServerPdu::DecodeRequest(h.command.LastOfType(511));
    ASSERT_TRUE(cancel.Get());
    EXPECT_EQ(static_cast<CCancelInviteTelUserPdu*>(cancel.Get())->GetPhoneNo(), "5550103");
    EXPECT_EQ(cancel->GetdstID(), H::TopServer());
}

TEST_F(ConferencePhones, InviteResponseIsReportedAsItComes) {
    // A response for a phone never invited is still the server's word on it.
    h.Deliver(Encoded(CInviteTelUserResponsePdu(H::TopServer(), H::Node(), 3, 2,
                                                Phone(40, "5550199", "x"))));
    // The event shows the third argument and the phone number; the fourth argument, 2 and then 1
    // here, does not appear in it.
    h.Deliver(Encoded(CInviteTelUserResponsePdu(H::TopServer(), H::Node(), 0, 1,
                                                Phone(41, "5550100", "y"))));
    EXPECT_EQ(h.sink.Count("PhoneConfirm(3,5550199)"), 1u);
    EXPECT_EQ(h.sink.Count("PhoneConfirm(0,5550100)"), 1u);
}

TEST_F(ConferencePhones, PhoneUpdatesEnterTheRosterWithoutARosterEvent) {
    EnrollRosterSession();
    size_t before = Participants();
    size_t sessionCalls = sessionSink.rosterCalls.size();
    std::list<CPhoneInfo> phones{Phone(40, "5550100", "ann"), Phone(41, "5550101", "bob")};
    struct Row {
        OpType type;
        std::string event;
        size_t participants;
    };
    // The first update adds two participants. The second, with operation 3, takes the same two
    // away, so the count returns to before, and the event's leading 1 tells it from the 0 of an
    // invitation.
    const Row rows[] = {
        {OP_TYPE_INVITE, "Phone(0,5550100,5550101)", before + 2},
        {static_cast<OpType>(3), "Phone(1,5550100,5550101)", before},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        h.Deliver(Encoded(CTelUserUpdateIndication(H::TopServer(), H::Node(), row.type, phones)));
        EXPECT_EQ(h.sink.Count(row.event), 1u);
        EXPECT_EQ(Participants(), row.participants);
        // One update must produce one roster call holding both phones, not a call per phone. The
        // expected count is raised within the comparison so that the next row builds on it.
        ASSERT_EQ(sessionSink.rosterCalls.size(), ++sessionCalls);
        const std::vector<CUpdateSessRoster>& last = sessionSink.rosterCalls.back();
        ASSERT_EQ(last.size(), 2u);
        // Inside a session a phone goes by an identifier computed from its phone id and the
        // session's m_wID.
        EXPECT_EQ(last[0].m_record.GetUserId(),
                  CConference::GetSessRosterID(phones.front().m_phoneId, kChat.m_wID));
    }
    EXPECT_EQ(h.sink.Count("Roster(2)"), 0u);
    // An update without phones reaches nobody.
    h.Deliver(Encoded(CTelUserUpdateIndication(H::TopServer(), H::Node(), OP_TYPE_INVITE, {})));
    EXPECT_EQ(sessionSink.rosterCalls.size(), sessionCalls);
    EXPECT_EQ(h.sink.Count("Phone(0)"), 0u);
}

TEST_F(ConferencePhones, TelephoneServerDataNeedsItsIdentifierAndCarriesPayloadOnly) {
    // The zero among the bytes tells a copy by length from one that stops at a string end: all
    // five bytes have to arrive.
    unsigned char bytes[] = {'t', 'c', 's', 0, 1};
    EXPECT_EQ(RT_ERROR_INVALID_STATE,
              h.Get<int>([&] { return h.conf->Send2TCSData(sizeof(bytes), bytes); }));
    EXPECT_EQ(h.command.CountOfType(514), 0u);
    // Until this is set there is no destination, so the earlier call fails and sends nothing;
    // afterwards the same call addresses kTcs.
    h.Run([&] { h.conf->SetTCSPortID(kTcs); });
    EXPECT_EQ(0, h.Get<int>([&] { return h.conf->Send2TCSData(sizeof(bytes), bytes); }));
    CRtAutoPtr<CBrenSvrPduBase> sent = TestConfServerPdu::DecodeRequest(h.command.LastOfType(514));
    ASSERT_TRUE(sent.Get());
    EXPECT_EQ(sent->GetdstID(), kTcs);
    CRtMessageBlock* data = static_cast<CAppDataBetweenClientAndTCS*>(sent.Get())->GetData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->FlattenChained(), CRtString(reinterpret_cast<char*>(bytes), sizeof(bytes)));

    CRtMessageBlock reply(4, "echo", CRtMessageBlock::COPY_DATA, 4);
    h.Deliver(Encoded(CAppDataBetweenClientAndTCS(kTcs, H::Node(), &reply)));
    h.Deliver(Encoded(CAppDataBetweenClientAndTCS(kTcs, H::Node(), nullptr)));
    EXPECT_EQ(h.sink.Count("TCSData(echo)"), 1u);
    size_t tcsEvents = 0;
    // Counts by the first seven characters, so an event for the message without payload would be
    // found whatever its text in brackets.
    for (const std::string& e : h.sink.Events()) tcsEvents += e.compare(0, 7, "TCSData") == 0;
    EXPECT_EQ(tcsEvents, 1u);
}

TEST_F(ConferencePhones, H323InvitationCarriesTheTypeInACopyOfTheDescription) {
    CConfDetailInfo before = h.Get<CConfDetailInfo>([&] { return h.conf->GetConferenceInfo(); });
    EXPECT_EQ(0, h.Get<int>([&] {
        return h.conf->InviteH323User("10.0.0.1", "10.0.0.2", "ann",
                                      static_cast<IConference::InviteType>(2));
    }));
    // The invite type is written into a copy of the conference description. If it entered the
    // stored one, whatever reads the user data later would carry it along.
    EXPECT_EQ(h.Get<CRtString>([&] { return h.conf->GetConferenceInfo().m_userData; }),
              before.m_userData);
    CRtAutoPtr<CBrenSvrPduBase> sent = TestConfServerPdu::DecodeRequest(h.command.LastOfType(118));
    ASSERT_TRUE(sent.Get());
    auto* pdu = static_cast<CBrenSvrInviteH323UserRqstPdu*>(sent.Get());
    EXPECT_EQ(pdu->GetdstID(), H::Server());
    EXPECT_EQ(pdu->GetH323GatewayIP(), "10.0.0.1");
    EXPECT_EQ(pdu->GetH323MCUIP(), "10.0.0.2");
    EXPECT_EQ(pdu->GetH323UserName(), "ann");
    ASSERT_TRUE(pdu->GetData());
    CRtString bytes = pdu->GetData()->FlattenChained();
    // The payload may be a chain of blocks; flattening it and wrapping it in one block gives
    // Decode the bytes in a single run.
    CRtMessageBlock wire(static_cast<unsigned>(bytes.size()), bytes.data(),
                         CRtMessageBlock::COPY_DATA, static_cast<unsigned>(bytes.size()));
    CConfDetailInfo carried;
    ASSERT_EQ(carried.Decode(wire), 0);
    EXPECT_EQ(carried.m_confID, before.m_confID);
    CUserDataInfo pairs(carried.m_userData);
    ASSERT_EQ(pairs.Decode(), 0);
    tagUserInfoPair pair;
    // The type is packed as one byte among key and value pairs, so the 2 passed in must come back
    // with length 1 and value 2. The length is asserted before the pointer is read.
    pairs.GetPaireType(CUserDataInfo::KEY_H323_INVITE_TYPE, pair);
    ASSERT_EQ(pair.m_wLength, 1u);
    EXPECT_EQ(*static_cast<const unsigned char*>(pair.m_pValue), 2u);

    h.Deliver(Encoded(CBrenSvrInviteH323UserRspnPdu(H::Server(), H::Node(), "10.0.0.1",
                                                    "10.0.0.2", "ann", 0)));
    EXPECT_EQ(h.sink.Count("H323(10.0.0.1,ann,0)"), 1u);
}

TEST(ConferencePhonesBeforeEnrolment, H323InvitationIsRefusedAndNothingIsSent) {
    H h;
    h.Join();
    h.AnswerPing({H::Tcp("127.0.0.1", 9100)});
    // The command connection is open here, so the refusal comes from the missing enrolment and not
    // from having no way to send.
    h.AcceptCommand();
    EXPECT_EQ(RT_ERROR_INVALID_STATE, h.Get<int>([&] {
        return h.conf->InviteH323User("gw", "mcu", "ann", static_cast<IConference::InviteType>(1));
    }));
    EXPECT_EQ(h.command.CountOfType(118), 0u);
}

}  // namespace

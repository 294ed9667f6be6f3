/*
 * Checks the conference-wide requests of a conference held in a ConferenceHarness, where the test
 * itself plays the server and moves the clock. A test usually brings the conference to the
 * enrolled state with JoinToEnrolled, calls it inside Run or Get, and then reads what went out
 * from h.command. Server messages are encoded, handed in with Deliver, and show up as events in
 * h.sink and as changes to the roster, the participant map or the record status. The
 * sub-conference test expects exact running numbers from a counter shared by the whole process, so
 * no earlier test may draw from it.
 */
#include <gtest/gtest.h>

#include "Common/BrenSessionCommon/CBrenSvrKickUserOutRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserBeginRecordRspn.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserEndRecordRspn.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfChannelPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfUserStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRolePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSubConferencePdu.h"
#include "support/ConferenceHarness.h"

namespace {

using H = ConferenceHarness;
// Stands for another participant; H::Node() without an argument is the conference's own node.
const CBrenSID kOther = H::Node(11);

CUpdatePriviledge Priviledge(const CBrenSID& aNode, unsigned aNew) {
    CUpdatePriviledge p;
    p.m_userNodeId = aNode;
    p.m_newPriviledge = aNew;
    return p;
}

// The conference-wide requests, each with the type word it sends.
struct Operation {
    // Used only to tell the rows apart in failure messages.
    const char* name;
    unsigned short type;
    std::function<int(CConference&)> call;
};

std::vector<Operation> Operations() {
    // Static because the lambdas capture nothing and pass these arrays by pointer after this
    // function has returned; ordinary locals would be gone by then.
    static CUpdateResource resources[1];
    static CUpdateChannel channels[1];
    static CUpdatePriviledge privs[] = {Priviledge(H::Node(), 3)};
    return {
        {"UpdateResource", 108, [](CConference& c) { return c.UpdateResource(1, resources); }},
        {"UpdateChannel", 109, [](CConference& c) { return c.UpdateChannel(1, channels); }},
        {"UpdateRoster", 110, [](CConference& c) { return c.UpdateRoster(CBrenRosterInfo()); }},
        {"SetUserPriviledge", 111, [](CConference& c) { return c.SetUserPriviledge(1, privs); }},
        {"SetUserRole", 112, [](CConference& c) { return c.SetUserRole(0, 1, kOther, 0); }},
        {"SetConferenceStatus", 113,
         [](CConference& c) { return c.SetConferenceStatus(CONF_STATUS_TYPE(2)); }},
        {"EjectUser", 114, [](CConference& c) { return c.EjectUser(kOther); }},
        {"SetUserStatus", 127, [](CConference& c) { return c.SetUserStatus(0, 1, kOther); }},
    };
}

// The join is taken by hand through the ping answer, the command connection and a successful join
// response, but not as far as enrolment. In that state every operation has to be refused.
TEST(ConferenceUpdates, EveryRequestNeedsTheLiveConference) {
    H h;
    h.Join();
    h.AnswerPing({H::Tcp("127.0.0.1", 9100)});
    h.AcceptCommand();
    h.JoinResponse(0);
    // The handshake has used the command connection too, so the comparison starts from here. A
    // refused call must leave nothing behind on the wire.
    size_t sent = h.command.Sent().size();
    for (const Operation& op : Operations())
        EXPECT_EQ(h.Get<int>([&] { return op.call(*h.conf); }), RT_ERROR_INVALID_STATE) << op.name;
    EXPECT_EQ(h.command.Sent().size(), sent);
}

TEST(ConferenceUpdates, EveryRequestReachesTheServerFromTheNodeToTheTopServer) {
    H h;
    h.JoinToEnrolled();
    for (const Operation& op : Operations()) {
        EXPECT_EQ(h.Get<int>([&] { return op.call(*h.conf); }), 0) << op.name;
        // Each type occurs once in the table, so the last message of the type is the one this call
        // has just sent. If nothing of that type went out, the ASSERT below stops the test before
        // the pointer is used.
        CRtAutoPtr<CBrenSvrPduBase> pdu = TestConfServerPdu::Decode(h.command.LastOfType(op.type));
        ASSERT_TRUE(pdu.Get()) << op.name;
        EXPECT_EQ(pdu->GetsrcID(), H::Node()) << op.name;
        EXPECT_EQ(pdu->GetdstID(), H::TopServer()) << op.name;
    }
}

// All the roster checks sit in the same Run as the calls, and no server message is delivered in
// between. What they see can therefore only come from the calls themselves, not from an answer.
TEST(ConferenceUpdates, LocalChangesComeBeforeTheRequest) {
    H h;
    h.JoinToEnrolled();
    h.Run([&] {
        CConference& c = *h.conf;
        // A role for another node must not touch the own record, which stays at 0; the same call
        // for the own node takes effect at once.
        c.SetUserRole(0, 0x40000000u, kOther, 0);
        EXPECT_EQ(c.GetRosterInfo().GetRole(), 0u);
        c.SetUserRole(0, 0x10000000u, H::Node(), 0);
        EXPECT_EQ(c.GetRosterInfo().GetRole(), 0x10000000u);
        // Two entries for the own node, 4 and then 8: the first one counts, so the result is 4.
        CUpdatePriviledge twice[] = {Priviledge(H::Node(), 4), Priviledge(H::Node(), 8)};
        c.SetUserPriviledge(2, twice);
        EXPECT_EQ(c.GetRosterInfo().GetPri(), 4u);
        c.SetUserStatus(0, 5, H::Node());
        EXPECT_EQ(c.GetRosterInfo().GetStatus(), 5u);
        // The record names another node and user 99, but only the name is taken over: the node
        // stays the own one and the user stays 7.
        CBrenRosterInfo renamed(kOther, CCmUserID(99, 9), "new name", 0x10000000u, 2, "x");
        c.UpdateRoster(renamed);
        EXPECT_EQ(c.GetRosterInfo().GetImUserName(), "new name");
        EXPECT_EQ(c.GetRosterInfo().GetUserId(), H::Node());
        EXPECT_EQ(c.GetRosterInfo().GetImUserId().m_dwUserID, 7u);
        CUpdateChannel channel;
        // Filled with a foreign node to show, in the decoded request below, that the own node
        // replaces it.
        channel.m_requester = kOther;
        c.UpdateChannel(1, &channel);
    });
    CRtAutoPtr<CBrenSvrPduBase> pdu = TestConfServerPdu::Decode(h.command.LastOfType(109));
    ASSERT_TRUE(pdu.Get());
    auto* channels = static_cast<CBrenSvrUpdateConfChannelPdu*>(pdu.Get());
    ASSERT_EQ(channels->GetNumChannel(), 1u);
    EXPECT_EQ(channels->GetUpdateChannels()[0].m_requester, H::Node());
}

// Encodes a roster message from the server to the conference's node. The pairs hold the record
// first and the action second, the reverse of CUpdateRoster's constructor. An empty list is sent
// as count 0 with a null pointer.
CRtString Roster(std::vector<std::pair<CBrenRosterInfo, CUpdateType> > aUpdates) {
    std::vector<CUpdateRoster> updates;
    for (auto& u : aUpdates) updates.push_back(CUpdateRoster(u.second, u.first));
    return TestConfServerPdu::Encode(CBrenSvrUpdateRosterPdu(
        H::Server(), H::Node(), static_cast<unsigned short>(updates.size()),
        updates.empty() ? nullptr : updates.data()));
}

TEST(ConferenceUpdates, TheParticipantMapFollowsRosterUpdates) {
    H h;
    h.JoinToEnrolled();
    CBrenRosterInfo bob(kOther, CCmUserID(8, 1), "bob", 0, 0, "");
    bob.SetStatus(3);
    CBrenRosterInfo carol(H::Node(12), CCmUserID(9, 1), "carol", 0, 0, "");
    // The updates of one message apply in order: bob comes, carol comes, carol goes, which leaves
    // a map of one. The event still says 3, because it counts the updates and not the participants
    // left.
    h.Deliver(Roster({{bob, UPDATE_TYPE_ADD}, {carol, UPDATE_TYPE_ADD},
                      {carol, UPDATE_TYPE_DELETE}}));
    h.Run([&] {
        const auto& map = h.conf->GetParticipants();
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map.begin()->first, kOther);
        EXPECT_EQ(map.begin()->second.GetStatus(), 3u);
    });
    EXPECT_EQ(h.sink.Count("Roster(3)"), 1u);
    // An update for the own node changes the name in the own record but not the user, which stays
    // 7 although 55 was sent. It adds no entry to the map either, so the size remains 1.
    CBrenRosterInfo me(H::Node(), CCmUserID(55, 5), "renamed", 0x10000000u, 0, "");
    CBrenRosterInfo other(kOther, CCmUserID(8, 1), "bobby", 0, 0, "");
    h.Deliver(Roster({{me, UPDATE_TYPE_MODIFY}, {other, UPDATE_TYPE_MODIFY}}));
    h.Run([&] {
        EXPECT_EQ(h.conf->GetRosterInfo().GetImUserName(), "renamed");
        EXPECT_EQ(h.conf->GetRosterInfo().GetImUserId().m_dwUserID, 7u);
        EXPECT_EQ(h.conf->GetParticipants().size(), 1u);
    });
    // A message without updates is still reported.
    h.Deliver(Roster({}));
    EXPECT_EQ(h.sink.Count("Roster(0)"), 1u);
}

TEST(ConferenceUpdates, SubConferenceIdsCountAcrossTheProcess) {
    H h;
    h.JoinToEnrolled();
    // A second conference in the same process, running on the first one's clock. Its first
    // generated id ends in 2, because the number is shared and not counted per conference.
    H other("conf-2", 8, &h.clock);
    other.JoinToEnrolled();
    std::string node = std::to_string(static_cast<int>(H::Node().GetBuffer()));
    CBrenSubConference first, second, named;
    conftest::RecordingConfSink subSink;
    IConference* sub = nullptr;
    h.Run([&] { EXPECT_EQ(h.conf->CreateSubConference(first, CCmUserID(7, 1), nullptr, sub), 0); });
    other.Run([&] { other.conf->CreateSubConference(second, CCmUserID(8, 1), nullptr, sub); });
    EXPECT_EQ(first.m_info.m_confID, "conf-1_" + node + "_1");
    EXPECT_EQ(second.m_info.m_confID, "conf-2_" + node + "_2");
    EXPECT_EQ(first.m_info.m_mainConfID, "conf-1");
    EXPECT_EQ(sub, nullptr);
    // The other conference announced its sub-conference over its own connection, so only one 129
    // is found here.
    EXPECT_EQ(h.command.CountOfType(129), 1u);
    // With an id already filled in and a sink given, the call hands back a conference object and
    // sends no 129, so the count stays at 1.
    named.m_info.m_confID = "conf-1_named";
    h.Run([&] {
        EXPECT_EQ(h.conf->CreateSubConference(named, CCmUserID(7, 1), &subSink, sub), 0);
    });
    EXPECT_EQ(h.command.CountOfType(129), 1u);
    ASSERT_NE(sub, nullptr);
    // The sub-conference's data key is built from its main conference's id and password.
    h.Run([&] {
        CConference* s = static_cast<CConference*>(sub);
        EXPECT_EQ(s->GetMainConference(), nullptr);  // not joined: no main id yet
        // The test has to release the object it was given, and does so inside Run while subSink
        // still exists.
        IConference::DestoryInstance(sub);
    });
}

// The statuses build on each other from block to block, and the counts of events and messages are
// totals since the start of the test.
TEST(ConferenceUpdates, RecordingAnswersAndTimeOuts) {
    H h;
    h.JoinToEnrolled();
    auto beginAnswer = [](int r) {
        return TestConfServerPdu::Encode(CBrenSvrPduUserBeginRecordRspn(r));
    };
    auto endAnswer = [](int r) { return TestConfServerPdu::Encode(CBrenSvrPduUserEndRecordRspn(r)); };
    h.Run([&] {
        h.conf->BeginRecord(true);
        // A second start while the first is still unanswered sends nothing, so there is one 215.
        h.conf->BeginRecord(true);
    });
    EXPECT_EQ(h.command.CountOfType(215), 1u);
    h.Deliver(beginAnswer(0));
    EXPECT_EQ(h.sink.Count("RecordNotify(true)"), 1u);
    EXPECT_EQ(h.Get<unsigned>([&] { return h.conf->GetRecordStatus(); }), 3u);
    // Past the 15 s limit counted from the request: the answer must have cancelled the time-out.
    h.Advance(16);
    EXPECT_EQ(h.sink.Count("RecordFailed(true)"), 0u);

    h.Run([&] { h.conf->BeginRecord(false); });
    EXPECT_EQ(h.command.CountOfType(217), 1u);
    // 14 s bring no report and 14 + 2 = 16 s bring one, which brackets the limit. The failed stop
    // leaves the status at 3.
    h.Advance(14);
    EXPECT_EQ(h.sink.Count("RecordFailed(false)"), 0u);
    h.Advance(2);
    EXPECT_EQ(h.sink.Count("RecordFailed(false)"), 1u);
    EXPECT_EQ(h.Get<unsigned>([&] { return h.conf->GetRecordStatus(); }), 3u);

    // After the time-out a new stop request may go out, and this one is confirmed.
    h.Run([&] { h.conf->BeginRecord(false); });
    h.Deliver(endAnswer(0));
    EXPECT_EQ(h.sink.Count("RecordNotify(false)"), 1u);
    EXPECT_EQ(h.Get<unsigned>([&] { return h.conf->GetRecordStatus(); }), 5u);
    // Stopping again at status 5 sends nothing: the two 217 messages are the unanswered stop and
    // the confirmed one.
    h.Run([&] { h.conf->BeginRecord(false); });
    EXPECT_EQ(h.command.CountOfType(217), 2u);

    // A start without an answer ends at status 2, not back at the 5 it began from.
    h.Run([&] { h.conf->BeginRecord(true); });
    h.Advance(16);
    EXPECT_EQ(h.sink.Count("RecordFailed(true)"), 1u);
    EXPECT_EQ(h.Get<unsigned>([&] { return h.conf->GetRecordStatus(); }), 2u);
    // A late answer still sets the state and reports.
    h.Deliver(beginAnswer(0));
    // The second such report in total; the first came from the start confirmed at the beginning.
    EXPECT_EQ(h.sink.Count("RecordNotify(true)"), 2u);
}

}  // namespace

// The conference-wide requests of a joined conference as the test conference server reads
// them on 127.0.0.1, what the other participant hears of them, and the recording requests
// with their answers and time-outs on the test's clock.
#include <gtest/gtest.h>

#include "Common/BrenSessionCommon/CBrenSvrKickUserOutRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfChannelPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfResourcePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfUserStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdatePriviledgePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRolePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSubConferencePdu.h"
#include "support/ConferenceE2E.h"
#include "support/TestHome.h"

namespace {

using namespace confe2e;

// SetUserPriviledge takes a plain array with its length passed separately; this builds one entry
// for it.
CUpdatePriviledge Priviledge(const CBrenSID& aNode, unsigned aNew) {
    CUpdatePriviledge p;
    p.m_userNodeId = aNode;
    p.m_newPriviledge = aNew;
    return p;
}

// Fixture in which a sends the requests and b only listens. A test calls JoinBoth first, because
// nodeA and nodeB carry real ids only once both joins are confirmed. It has to return void: the
// ASSERT_ macros in it leave by a bare return.
class UpdatesE2E : public ConferenceE2E {
protected:
    // Two participants; only the server decides who may do what.
    void JoinBoth() {
        server.SetAuthorityCheck(false);
        for (Client* c : {&a, &b}) {
            ASSERT_EQ(c->Join(server.ControllerAddress()), 0);
            ASSERT_TRUE(c->Joined());
            ASSERT_EQ(c->sink.Joins()[0].result, 0);
        }
        nodeA = a.Node();
        nodeB = b.Node();
        // The two joins are confirmed one after the other, so the wait lets both participant lists
        // reach 2 before a test starts sending requests.
        ASSERT_TRUE(WaitUntil([&] { return a.Participants() == 2 && b.Participants() == 2; }));
    }
    // The latest request of the type the server read from A, decoded as the server reads it.
    CRtAutoPtr<CBrenSvrPduBase> Received(unsigned short aType) {
        // The walk goes from the newest entry back, which matters for a type sent more than once:
        // after two 129 requests it yields the second. Without a match the pointer is empty, so
        // callers check Get() before they use it.
        std::vector<TestConfServerLog::Entry> entries = server.Entries(nodeA);
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->direction == TestConfServerLog::RECEIVED && it->type == aType)
                return TestConfServerPdu::DecodeRequest(it->bytes);
        return CRtAutoPtr<CBrenSvrPduBase>();
    }
    // Matches only at the start of an event. "Role(" therefore accepts any arguments, while
    // "Resource(1)" also fixes the count in the event.
    bool BHeard(const std::string& aPrefix) {
        for (const std::string& e : b.sink.Events())
            if (e.rfind(aPrefix, 0) == 0) return true;
        return false;
    }

    // The user number 801 comes back in the roster row below, which expects it to survive an
    // update that carries another one.
    Client a{801}, b{802};
    CBrenSID nodeA, nodeB;
};

// The rows run in order on one joined conference, so what a row changes is still there for the
// next. The lambdas capture nodeA, nodeB and stranger by reference, which works because the table
// lives no longer than the test body.
TEST_F(UpdatesE2E, EveryRequestReachesTheServerWithTheLocalChanges) {
    JoinBoth();
    const CBrenSID stranger(CBrenSID::IType(2), 7, 99, 0, 0);
    struct Row {
        unsigned short type;
        // Runs on a's conference and has to return 0.
        std::function<int(CConference&)> call;
        std::function<void(CBrenSvrPduBase&)> onTheWire;
        // Checked once the server has read the request, on a's own roster record.
        std::function<void(CConference&)> locally;
        const char* heardByB;  // the event B's sink reports, "" for none
    };
    const std::vector<Row> rows = {
        {108,
         [](CConference& c) {
             CUpdateResource resource;
             resource.m_action = UPDATE_TYPE_ADD;
             return c.UpdateResource(1, &resource);
         },
         [](CBrenSvrPduBase& p) {
             EXPECT_EQ(static_cast<CBrenSvrUpdateConfResourcePdu&>(p).GetNumResource(), 1u);
         },
         [](CConference&) {}, "Resource(1)"},
        {109,
         [&](CConference& c) {
             CUpdateChannel channel;
             channel.m_action = UPDATE_TYPE_MODIFY;
             // The caller names another node as requester, yet the wire check expects nodeA:
             // UpdateChannel puts in the conference's own node whatever the caller filled in.
             channel.m_requester = stranger;
             return c.UpdateChannel(1, &channel);
         },
         [&](CBrenSvrPduBase& p) {
             auto& pdu = static_cast<CBrenSvrUpdateConfChannelPdu&>(p);
             ASSERT_EQ(pdu.GetNumChannel(), 1u);
             EXPECT_EQ(pdu.GetUpdateChannels()[0].m_requester, nodeA);
         },
         [](CConference&) {}, "Channel(1)"},
        {110,
         [&](CConference& c) {
             return c.UpdateRoster(
                 CBrenRosterInfo(nodeA, CCmUserID(55, 5), "renamed", 0x10000000u, 0, ""));
         },
         [&](CBrenSvrPduBase& p) {
             // One roster record passed to the call travels as a list of one update with the
             // MODIFY action.
             auto& pdu = static_cast<CBrenSvrUpdateRosterPdu&>(p);
             ASSERT_EQ(pdu.GetNumRoster(), 1u);
             EXPECT_EQ(pdu.GetUpdateRosters()[0].m_action, UPDATE_TYPE_MODIFY);
             EXPECT_EQ(pdu.GetUpdateRosters()[0].m_record.GetImUserName(), "renamed");
         },
         [&](CConference& c) {
             // Only the name is taken from the record. It carried user 55, but the local user id
             // is still 801.
             EXPECT_EQ(c.GetRosterInfo().GetImUserName(), "renamed");
             EXPECT_EQ(c.GetRosterInfo().GetUserId(), nodeA);
             EXPECT_EQ(c.GetRosterInfo().GetImUserId().m_dwUserID, 801u);
         },
         "Roster(1)"},
        {111,
         [&](CConference& c) {
             // The same node appears twice, with 4 and then 8. Both entries go out, so the server
             // sees 2, but locally the first match wins and GetPri gives 4.
             CUpdatePriviledge twice[] = {Priviledge(nodeA, 4), Priviledge(nodeA, 8)};
             return c.SetUserPriviledge(2, twice);
         },
         [](CBrenSvrPduBase& p) {
             EXPECT_EQ(static_cast<CBrenSvrUpdatePriviledgePdu&>(p).GetNumPriviledge(), 2u);
         },
         [](CConference& c) { EXPECT_EQ(c.GetRosterInfo().GetPri(), 4u); }, "Priviledge(2)"},
        {112, [&](CConference& c) { return c.SetUserRole(0x10000000u, 0x08000000u, nodeA, 0); },
         [&](CBrenSvrPduBase& p) {
             // The second argument of SetUserRole is the new role: 0x08000000 is what the server
             // reads and what the local roster then holds, and the first argument shows up in
             // neither.
             auto& pdu = static_cast<CBrenSvrUpdateRolePdu&>(p);
             EXPECT_EQ(pdu.GetUpdatedID(), nodeA);
             EXPECT_EQ(pdu.GetNewRole(), 0x08000000u);
         },
         [](CConference& c) { EXPECT_EQ(c.GetRosterInfo().GetRole(), 0x08000000u); }, "Role("},
        {113, [](CConference& c) { return c.SetConferenceStatus(CONF_STATUS_TYPE(2)); },
         [](CBrenSvrPduBase& p) {
             EXPECT_EQ(static_cast<unsigned>(static_cast<CBrenSvrUpdateConfStatusPdu&>(p).GetStatus()),
                       2u);
         },
         [](CConference&) {}, "ConfStatus(2)"},
        {127, [&](CConference& c) { return c.SetUserStatus(0, 5, nodeA); },
         [&](CBrenSvrPduBase& p) {
             auto& pdu = static_cast<CBrenSvrUpdateConfUserStatusPdu&>(p);
             EXPECT_EQ(pdu.GetUpdatedID(), nodeA);
             EXPECT_EQ(pdu.GetNewStatus(), 5u);
         },
         [](CConference& c) { EXPECT_EQ(c.GetRosterInfo().GetStatus(), 5u); }, "Status("},
        // Last: B is gone afterwards.
        {114, [&](CConference& c) { return c.EjectUser(nodeB); },
         [&](CBrenSvrPduBase& p) {
             // The request names b's node, and the row ends with a Leave event in b's own sink.
             EXPECT_EQ(static_cast<CBrenSvrKickUserOutRqstPdu&>(p).GetUserID().GetNodeId(), nodeB);
         },
         [](CConference&) {}, "Leave("},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(a.Get<int>([&] { return row.call(*a.conf); }), 0) << row.type;
        // The request crosses a real connection, so it may only be decoded after the server has
        // logged it. The count must be exactly 1, so a second row with the same type would never
        // satisfy this wait.
        ASSERT_TRUE(WaitUntil([&] {
            return server.Count(nodeA, TestConfServerLog::RECEIVED, row.type) == 1;
        })) << row.type;
        CRtAutoPtr<CBrenSvrPduBase> pdu = Received(row.type);
        ASSERT_TRUE(pdu.Get()) << row.type;
        EXPECT_EQ(pdu->GetsrcID(), nodeA) << row.type;
        EXPECT_EQ(pdu->GetdstID(), server.TopServerID()) << row.type;
        row.onTheWire(*pdu.Get());
        // The conference object is touched only inside Run or Get, here as in the call above.
        a.Run([&] { row.locally(*a.conf); });
        EXPECT_TRUE(WaitUntil([&] { return BHeard(row.heardByB); })) << row.type;
    }
    // After all the rows, each of the server's bad-input counters for a must still be 0.
    for (unsigned bad = 0; bad < TestConfServerLog::BAD_INPUT_KINDS; ++bad)
        EXPECT_EQ(server.Bad(nodeA, TestConfServerLog::BadInput(bad)), 0u) << bad;
}

TEST_F(UpdatesE2E, SubConferencesGetIdsOfTheMainIdTheNodeAndACountAndReachTheOthers) {
    JoinBoth();
    // A generated id is the main id, the node id printed as a signed int and a running number,
    // joined by underscores. The prefix covers everything up to that number.
    const std::string prefix =
        "e2e-conf_" + std::to_string(static_cast<int>(nodeA.GetBuffer())) + "_";
    CBrenSubConference first, second;
    IConference* none = nullptr;
    a.Run([&] {
        // Without a sink the call announces the sub-conference but hands back no conference
        // object, so none stays null.
        EXPECT_EQ(a.conf->CreateSubConference(first, CCmUserID(801, 1), nullptr, none), 0);
        EXPECT_EQ(a.conf->CreateSubConference(second, CCmUserID(801, 1), nullptr, none), 0);
    });
    EXPECT_EQ(none, nullptr);
    // These must be ASSERTs: the code below cuts the prefix off and parses the rest, and std::stoi
    // throws when no number is left.
    ASSERT_EQ(first.m_info.m_confID.substr(0, prefix.size()), prefix);
    ASSERT_EQ(second.m_info.m_confID.substr(0, prefix.size()), prefix);
    // Only the step is checked, not the start value: if the first id ends in 4, the second has to
    // end in 5.
    EXPECT_EQ(std::stoi(second.m_info.m_confID.substr(prefix.size())),
              std::stoi(first.m_info.m_confID.substr(prefix.size())) + 1);
    ASSERT_TRUE(WaitUntil([&] { return server.Count(nodeA, TestConfServerLog::RECEIVED, 129) == 2; }));
    CRtAutoPtr<CBrenSvrPduBase> pdu = Received(129);
    ASSERT_TRUE(pdu.Get());
    auto& update = static_cast<CBrenSvrUpdateSubConferencePdu&>(*pdu.Get());
    // Each call sends its own update with a single entry, and Received returns the later one,
    // hence the comparison with second.
    ASSERT_EQ(update.GetNumSubConference(), 1u);
    EXPECT_EQ(update.GetUpdateSubConferences()[0].m_info.m_confID, second.m_info.m_confID);
    EXPECT_EQ(update.GetUpdateSubConferences()[0].m_info.m_mainConfID, "e2e-conf");
    EXPECT_EQ(update.GetUpdateSubConferences()[0].m_action, UPDATE_TYPE_ADD);
    EXPECT_TRUE(WaitUntil([&] { return b.sink.Count("SubConference(1)") == 2; }));
}

// 215 and 217 are answered or met with silence; silence ends in the failure report at 15 s.
TEST_F(UpdatesE2E, RecordingIsConfirmedByTheServerOrFailsAfterFifteenSecondsOfSilence) {
    JoinBoth();
    // The steps form a chain, each starting from the status the one before left. A confirmed start
    // gives 3, an unanswered stop leaves 3, a confirmed stop gives 5, an unanswered start gives 2,
    // and a new start from there gives 3 again. Reordering them changes the expected values.
    const struct Step {
        bool begin;
        bool answered;
        const char* report;
        unsigned status;  // the record status after the report
    } steps[] = {
        {true, true, "RecordNotify(true)", 3},   {false, false, "RecordFailed(false)", 3},
        {false, true, "RecordNotify(false)", 5}, {true, false, "RecordFailed(true)", 2},
        {true, true, "RecordNotify(true)", 3},
    };
    // Indexed by step.begin and summed over the steps, as the server's log is never reset: 217
    // ends at 2 and 215 at 3.
    size_t sent[2] = {0, 0};  // 217, 215
    for (const Step& step : steps) {
        const unsigned short request = step.begin ? 215 : 217;
        // Set before the request goes out, since the server reacts as soon as it reads it.
        server.SetBehaviour(request, step.answered ? TestConfServerScript::ANSWER
                                                   : TestConfServerScript::SILENCE);
        // Reports repeat between steps, "RecordNotify(true)" in the first and the last, so each
        // step looks for one more than before.
        const size_t before = a.sink.Count(step.report);
        const CRtTimeValue asked = clock.Now();
        a.Run([&] { a.conf->BeginRecord(step.begin); });
        ++sent[step.begin];
        ASSERT_TRUE(WaitUntil([&] {
            return server.Count(nodeA, TestConfServerLog::RECEIVED, request) == sent[step.begin];
        })) << step.report;
        if (!step.answered) {
            // 14.6 s after the request, nothing yet.
            const CRtTimeValue passed = clock.Now() - asked;
            // Some of the clock's time may have gone by while waiting for the server. If that was
            // 0.2 s, the advance is 14600000 - 200000 = 14400000 microseconds, which puts the
            // check at 14.6 s after the request.
            Advance(14600000L - (passed.GetSec() * 1000000L + passed.GetUsec()));
            Turn();
            EXPECT_EQ(a.sink.Count(step.report), before) << step.report;
        }
        // For a silent step the remaining 0.4 s up to the time-out pass within this wait.
        EXPECT_TRUE(WaitUntil([&] { return a.sink.Count(step.report) == before + 1; }))
            << step.report;
        EXPECT_EQ(a.Get<unsigned>([&] { return a.conf->GetRecordStatus(); }), step.status)
            << step.report;
    }
    // Just the two silent steps may fail. The time-outs of the first and third steps would have
    // come due during the silent step after each, so a total of 2 also shows that an answer
    // cancels its time-out.
    EXPECT_EQ(a.sink.Count("RecordFailed(true)") + a.sink.Count("RecordFailed(false)"), 2u);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // A named object, so that it lives until RUN_ALL_TESTS has returned.
    TestHome home;
    return RUN_ALL_TESTS();
}

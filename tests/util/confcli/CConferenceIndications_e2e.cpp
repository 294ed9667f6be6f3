// What the conference server tells a joined conference, sent by the test conference server on
// the client's command connection over 127.0.0.1.
#include <gtest/gtest.h>

#include "Common/BrenSessionCommon/CBrenSvrConfApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrDelayTimeIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrInviteH323UserRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveNotifyPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrNotifyUserDisconnectPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfChannelIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfResourceIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfUserStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdatePriviledgePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRolePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSubConferenceIndicationPdu.h"
#include "support/ConferenceE2E.h"
#include "support/FakeSDService.h"
#include "support/TestHome.h"

namespace {

using namespace confe2e;

CRtString Encoded(const CBrenSvrPduBase& aPdu) { return TestConfServerPdu::Encode(aPdu); }

// Fills in the node and the new privilege; the other fields keep what the default constructor
// gives them.
CUpdatePriviledge Priviledge(const CBrenSID& aNode, unsigned aNew) {
    CUpdatePriviledge p;
    p.m_userNodeId = aNode;
    p.m_newPriviledge = aNew;
    return p;
}

// Tells whether the conference had reported the role change when peer-to-peer stopped.
class OrderedSDService : public FakeSDService {
public:
    // Counts the role events already in the sink at the moment of the stop. A total of 0 therefore
    // means that the stop came before the report, or that there was no stop, which p2pStops tells
    // apart.
    void StoppP2P() override {
        for (const std::string& e : sink->Events()) rolesReportedBeforeStop += e.rfind("Role(", 0) == 0;
        FakeSDService::StoppP2P();
    }
    // Borrowed from the client, and read without a null check, so it must be set before anything
    // can stop peer-to-peer.
    conftest::RecordingConfSink* sink = nullptr;
    int rolesReportedBeforeStop = 0;
};

class IndicationsE2E : public ConferenceE2E {
protected:
    // The client joined and enrolled alone.
    void JoinAlone() {
        // Has to run before Reaches, which sends to the node taken here; the node is known once
        // the join has succeeded.
        ASSERT_EQ(client.Join(server.ControllerAddress()), 0);
        ASSERT_TRUE(client.Joined());
        ASSERT_EQ(client.sink.Joins()[0].result, 0);
        node = client.Node();
    }
    // The server sends the bytes; true once the event has been reported `aTimes` times.
    bool Reaches(const CRtString& aBytes, const std::string& aEvent, size_t aTimes = 1) {
        // The count runs from the client's start and must match exactly, so an event that was
        // already reported more than aTimes times makes the wait fail. To expect the same event
        // again, pass the new total.
        return server.SendTo(node, aBytes) &&
               WaitUntil([&] { return client.sink.Count(aEvent) == aTimes; });
    }

    Client client{701};
    CBrenSID node;
};

TEST_F(IndicationsE2E, EachIndicationFromTheServerReachesItsSinkSlot) {
    JoinAlone();
    // Stands for another participant, so that none of the indications below concerns the client
    // itself.
    const CBrenSID other(CBrenSID::IType(2), 7, 99, 0, 0);
    const std::string who = std::to_string(other.GetBuffer());
    const CBrenSID srv = server.ServerID();
    // Left at their defaults, because the events for these lists show just the number of entries,
    // such as Resource(2).
    CUpdateResource resources[2];
    CUpdateChannel channels[1];
    CUpdateSubConference subs[3];
    CUpdatePriviledge privs[] = {Priviledge(other, 5)};
    CRtMessageBlock payload(5, "hello", CRtMessageBlock::COPY_DATA, 5);
    CBrenRosterInfo gone(other, CCmUserID(8, 1), "bob", 0x10000000u, 0, "");
    // One PDU: the type its bytes must carry and the text the sink records for it. Numbers appear
    // in decimal there, so 0x10000000 becomes 268435456.
    struct Row {
        unsigned short type;
        CRtString bytes;
        std::string event;
    };
    const Row rows[] = {
        {111, Encoded(CBrenSvrUpdatePriviledgePdu(srv, node, 1, privs)), "Priviledge(1)"},
        {112, Encoded(CBrenSvrUpdateRolePdu(srv, node, other, 1, 2)), "Role(" + who + ",1,2)"},
        {113, Encoded(CBrenSvrUpdateConfStatusPdu(srv, node, CONF_STATUS_TYPE(4))),
         "ConfStatus(4)"},
        {115, Encoded(CBrenSvrConfApplicationData(other, node, DP_NORMAL, 1, payload)),
         "Data(1,hello)"},
        {116, Encoded(CBrenSvrDelayTimeIndicationPdu(srv, node, 3, 60)), "Delay(3,60)"},
        {119, Encoded(CBrenSvrInviteH323UserRspnPdu(srv, node, "gw", "mcu", "ann", 7)),
         "H323(gw,ann,7)"},
        {125, Encoded(CBrenSvrUpdateConfResourceIndicationPdu(srv, node, 2, resources)),
         "Resource(2)"},
        {126, Encoded(CBrenSvrUpdateConfChannelIndicationPdu(srv, node, 1, channels)),
         "Channel(1)"},
        {127, Encoded(CBrenSvrUpdateConfUserStatusPdu(srv, node, other, 1, 9)),
         "Status(" + who + ",1,9)"},
        {130, Encoded(CBrenSvrUpdateSubConferenceIndicationPdu(srv, node, 3, subs)),
         "SubConference(3)"},
        {135, Encoded(CBrenSvrNotifyUserDisconnectPdu(srv, node, gone, 0x10000000u)),
         "Disconnected(" + who + ",268435456)"},
        {105, Encoded(CBrenSvrLeaveNotifyPdu(srv, node, other, 40500)),
         "Leave(40500," + who + ")"},
    };
    for (const Row& row : rows) {
        // Checks the table itself, so that a row paired with the wrong PDU shows up as such and
        // not as a missing event.
        EXPECT_EQ(TestConfServerPdu::TypeOf(row.bytes), row.type) << row.event;
        EXPECT_TRUE(Reaches(row.bytes, row.event)) << row.type;
        // Rows share one joined client and are sent one after another, so each must leave it
        // enrolled for the next. That includes the last, where a different participant leaves.
        EXPECT_EQ(client.Status(), CONF_STATUS_ENROLL_SUCCESS) << row.type;
    }
    // Nothing was reported twice.
    for (const Row& row : rows) EXPECT_EQ(client.sink.Count(row.event), 1u) << row.type;
}

TEST_F(IndicationsE2E, OwnRolePriviledgeAndStatusFollowTheServer) {
    JoinAlone();
    const CBrenSID other(CBrenSID::IType(2), 7, 99, 0, 0);
    const CBrenSID srv = server.ServerID();
    // The client's node appears twice, behind another's entry. The expected result is 0x31, so the
    // first entry for the own node counts and the later 0x99 does not replace it, while the event
    // still gives all three entries.
    CUpdatePriviledge privs[] = {Priviledge(other, 1), Priviledge(node, 0x31),
                                 Priviledge(node, 0x99)};
    ASSERT_TRUE(Reaches(Encoded(CBrenSvrUpdatePriviledgePdu(srv, node, 3, privs)), "Priviledge(3)"));
    const std::string me = std::to_string(node.GetBuffer());
    // The own role goes from 0x10000000 to 0x08000000, written in decimal in the event. Neither
    // value is one that stops peer-to-peer.
    ASSERT_TRUE(Reaches(Encoded(CBrenSvrUpdateRolePdu(srv, node, node, 0x10000000u, 0x08000000u)),
                        "Role(" + me + ",268435456,134217728)"));
    ASSERT_TRUE(Reaches(Encoded(CBrenSvrUpdateConfUserStatusPdu(srv, node, node, 0, 6)),
                        "Status(" + me + ",0,6)"));
    // Another participant's changes leave the own entry as it is.
    ASSERT_TRUE(Reaches(Encoded(CBrenSvrUpdateRolePdu(srv, node, other, 0, 0x80000000u)),
                        "Role(" + std::to_string(other.GetBuffer()) + ",0,2147483648)"));
    // Sent after the own status became 6; if the node were not compared, the roster entry would
    // end up with 8.
    ASSERT_TRUE(Reaches(Encoded(CBrenSvrUpdateConfUserStatusPdu(srv, node, other, 0, 8)),
                        "Status(" + std::to_string(other.GetBuffer()) + ",0,8)"));
    // Each change above was awaited through its event, so the roster entry is read after all of
    // them were handled.
    client.Run([&] {
        EXPECT_EQ(client.conf->GetRosterInfo().GetPri(), 0x31u);
        EXPECT_EQ(client.conf->GetRosterInfo().GetRole(), 0x08000000u);
        EXPECT_EQ(client.conf->GetRosterInfo().GetStatus(), 6u);
        // The other participant's 0x80000000 would have cleared this flag had it been taken for
        // the client's own role.
        EXPECT_TRUE(client.conf->GetFlags() & CConference::FLAG_P2P);
    });
}

// A host, presenter or assistant role stops peer-to-peer before the change is reported; any
// other role leaves it running.
TEST(RoleIndicationE2E, HostPresenterOrAssistantRoleStopsPeerToPeerFirst) {
    // The first three rows each set one of the three top bits. The last, 0x18000000, is 0x10000000
    // and 0x08000000 together and has none of them, so no stop is expected.
    const struct {
        unsigned role;
        int stops;
    } rows[] = {{0x80000000u, 1}, {0x40000000u, 1}, {0x20000000u, 1}, {0x18000000u, 0}};
    unsigned user = 710;
    for (const auto& row : rows) {
        // This test has no fixture and installs the clock itself. It must be in place before the
        // server and client are built, and each row gets a fresh one.
        FakeClock clock;
        Clock() = &clock;
        {
            TestConfServer server;
            // Declared before the client, so that it is destroyed after it and the conference can
            // still reach the service while closing.
            OrderedSDService service;
            Client client(++user);
            service.sink = &client.sink;
            // Peer-to-peer counts as running from the start, so that a role change has something
            // to stop.
            service.p2pRunning = 1;
            ASSERT_EQ(client.Join(server.ControllerAddress()), 0);
            ASSERT_TRUE(client.Joined());
            const CBrenSID node = client.Node();
            // The old role is 0 in every row, so the first one waits for an event ending in
            // ",0,2147483648)".
            const std::string event = "Role(" + std::to_string(node.GetBuffer()) + ",0," +
                                      std::to_string(row.role) + ")";
            ASSERT_TRUE(server.SendTo(
                node, Encoded(CBrenSvrUpdateRolePdu(server.ServerID(), node, node, 0, row.role))));
            EXPECT_TRUE(WaitUntil([&] { return client.sink.Count(event) == 1; })) << row.role;
            // The role event has arrived by now, so a stop that belongs before it must already be
            // counted.
            client.Run([&] {
                EXPECT_EQ(service.p2pStops, row.stops) << row.role;
                EXPECT_EQ(service.rolesReportedBeforeStop, 0) << row.role;
                // The flag has to agree with the service: cleared where a stop was made, still set
                // where none was.
                EXPECT_EQ((client.conf->GetFlags() & CConference::FLAG_P2P) != 0, row.stops == 0)
                    << row.role;
            });
        }
        // The inner block has ended, so client, service and server are gone. Network work still
        // queued is finished before the clock is taken away, and the pointer is cleared because
        // the clock dies with this pass of the loop.
        DrainNetwork();
        Clock() = nullptr;
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Lives until the tests have returned, so they all run with it in place.
    TestHome home;
    return RUN_ALL_TESTS();
}

// The client group's joining: the state machine, the server link it makes and keeps, the
// re-join after a lost connection and what it restores, leaving, and the tick's flow report.
#include "Common/sdcommon/CSDCliGroup.h"

#include <gtest/gtest.h>

#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDDataPush.h"
#include "Common/sdcommon/pdu/CSDDataPushConfirm.h"
#include "Common/sdcommon/pdu/CSDNodeInfoUpdate.h"
#include "support/LogCapture.h"
#include "support/SDCliGroupFakes.h"

using namespace sdgroupfakes;
using sdfakes::DecodeAs;

namespace {

// Nothing is joined during set-up: each test starts from an idle group and plays the ping result,
// the connection and the server's answer itself.
class CliGroupJoinTest : public CliGroupFixture {};

TEST_F(CliGroupJoinTest, AJoinPingsOnceConnectsTheServerAndReportsZeroLast) {
    OnCaller([this] {
        std::vector<CRtString> addrs;
        group->GetServerAddresses(addrs);
        EXPECT_TRUE(addrs.empty());
        EXPECT_EQ(SDGroup_Status_Idle, group->GetStatus());

        CRtString controller("127.0.0.1:8000");
        // A join runs in three steps: JoinGroup starts a ping of the controller, the ping result
        // brings the server addresses and a connect, and the server's answer on that connection
        // completes it. The RT_OK here means only that the first step has begun.
        EXPECT_EQ(RT_OK, group->JoinGroup(GroupInfo(0), CBrenRosterInfo(), 1, &controller, 0));
        EXPECT_EQ(SDGroup_Status_Joinning, group->GetStatus());
        // A second join while joining starts nothing but still takes the new descriptor.
        EXPECT_EQ(RT_OK, group->JoinGroup(GroupInfo(7), CBrenRosterInfo(), 1, &controller, 0));
        EXPECT_EQ(1, group->pingStarts);
        EXPECT_EQ(7u, group->GetGroupInfo().m_value);

        TransportAddress two[2] = {{"127.0.0.1", 9000, NET_PROTOCOL_TCP},
                                   {"127.0.0.2", 9001, NET_PROTOCOL_TCP}};
        // The addresses become readable in the order the ping gave them, and both are passed to a
        // single connect attempt.
        group->OnPingResult(RT_OK, 9, 2, two, two[0]);
        group->GetServerAddresses(addrs);
        ASSERT_EQ(2u, addrs.size());
        EXPECT_EQ("tcp://127.0.0.1:9000", std::string(addrs[0].c_str()));
        EXPECT_EQ("tcp://127.0.0.2:9001", std::string(addrs[1].c_str()));
        ASSERT_EQ(1u, group->serverConnects.size());
        EXPECT_EQ(2u, group->serverConnects[0].size());
        // A good ping is not yet a join; the sink must stay silent until the server has accepted
        // the node.
        EXPECT_TRUE(sink.joins.empty());

        // The sink's answer to the join sees the group already joined.
        int statusSeen = -1;
        // The status is read inside the callback because a sink may call back into the group from
        // there. The group therefore has to be in its joined state before it reports.
        sink.onJoin = [&](int) { statusSeen = group->GetStatus(); };
        Reconnect(kSelfID);
        EXPECT_EQ(std::vector<int>{RT_OK}, sink.joins);
        EXPECT_EQ(SDGroup_Status_Joined, statusSeen);
        EXPECT_EQ(kSelfID, group->GetLocalPortID());
        EXPECT_EQ(1u, Sent(server, CSDPduBase::TYPE_NODE_JOIN_GROUP_RQST).size());

        // Joining a joined group tells the sink again, and nothing else.
        EXPECT_EQ(RT_OK, group->JoinGroup(GroupInfo(0), CBrenRosterInfo(), 1, &controller, 0));
        EXPECT_EQ((std::vector<int>{RT_OK, RT_OK}), sink.joins);
        EXPECT_EQ(1, group->pingStarts);
    });
}

// Every way a first join can fail ends with the group idle and the sink told, in order.
TEST_F(CliGroupJoinTest, AFailedJoinReachesTheSinkAndLeavesTheGroupIdle) {
    // The order of these values matters: the test uses how >= CONNECT_REFUSED to pick the cases
    // that get past the ping.
    enum How { PING_FAILS, PING_CANNOT_START, CONNECT_REFUSED, CONNECT_FAILS, JOIN_REFUSED };
    struct Case {
        How how;
        std::vector<int> heard;
    };
    // A refused connect and a refused join are each heard twice, first as RT_ERROR_FAILURE and
    // then with the specific code, such as 40200. The other failures are heard once.
    const Case cases[] = {
        {PING_FAILS, {40100}},
        {PING_CANNOT_START, {RT_ERROR_FAILURE}},
        {CONNECT_REFUSED, {RT_ERROR_FAILURE, RT_ERROR_INVALID_ARG}},
        {CONNECT_FAILS, {RT_ERROR_FAILURE}},
        {JOIN_REFUSED, {RT_ERROR_FAILURE, 40200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        OnCaller([&] {
            sink.joins.clear();
            // The ping that cannot start is also given no controller address, through the count of
            // 0 passed to JoinGroup below.
            group->pingResult = c.how == PING_CANNOT_START ? -1 : RT_OK;
            group->connectResult = c.how == CONNECT_REFUSED ? RT_ERROR_INVALID_ARG : RT_OK;
            CRtString controller("127.0.0.1:8000");
            int joined = group->JoinGroup(GroupInfo(), CBrenRosterInfo(),
                                          c.how == PING_CANNOT_START ? 0 : 1, &controller, 0);
            TransportAddress address("127.0.0.1", 9000, NET_PROTOCOL_TCP);
            if (c.how == PING_CANNOT_START) {
                // This failure happens inside JoinGroup, so it is returned as well as reported to
                // the sink; the other cases fail in later steps.
                EXPECT_EQ(RT_ERROR_FAILURE, joined);
            }
            if (c.how == PING_FAILS) group->OnPingResult(40100, 0, 0, nullptr, address);
            if (c.how >= CONNECT_REFUSED) group->OnPingResult(RT_OK, 9, 1, &address, address);
            if (c.how == CONNECT_FAILS)
                group->GetServerLink()->OnConnectionReady(RT_ERROR_FAILURE, nullptr, nullptr);
            if (c.how == JOIN_REFUSED) Reconnect(kSelfID, 40200);

            EXPECT_EQ(c.heard, sink.joins);
            // Idle has to mean that nothing of the attempt is left: no ping, no server link and no
            // addresses, or the next join would build on the remains of this one.
            EXPECT_EQ(SDGroup_Status_Idle, group->GetStatus());
            EXPECT_EQ(nullptr, group->GetPing());
            EXPECT_EQ(nullptr, group->GetServerLink());
            std::vector<CRtString> addrs;
            group->GetServerAddresses(addrs);
            EXPECT_TRUE(addrs.empty());
            // An idle group joins again from the start.
            group->pingResult = RT_OK;
            int starts = group->pingStarts;
            group->JoinGroup(GroupInfo(), CBrenRosterInfo(), 1, &controller, 0);
            EXPECT_EQ(starts + 1, group->pingStarts);
            // The extra join is ended by a failed ping so that the next case starts from an idle
            // group again.
            group->OnPingResult(40100, 0, 0, nullptr, address);
        });
    }
}

TEST_F(CliGroupJoinTest, AJoinResultWhileNotJoiningIsIgnored) {
    OnCaller([this] {
        // The group is still idle, so there is no join that this result could complete; even a
        // success must not move it to joined.
        group->OnServerAuthentic(RT_OK);
        EXPECT_TRUE(sink.joins.empty());
        EXPECT_EQ(SDGroup_Status_Idle, group->GetStatus());
        Join();
        // The join is already settled, so a late failure neither reaches the sink nor takes the
        // group out of the joined state.
        group->OnServerAuthentic(RT_ERROR_FAILURE);
        EXPECT_EQ(std::vector<int>{RT_OK}, sink.joins);
        EXPECT_EQ(SDGroup_Status_Joined, group->GetStatus());
    });
}

// After a lost server the group pings again, reconnects the same link and restores: peers
// learn the new node id, the server learns the owned blocks, the block in flight is pushed
// again from the front and the pulls at the server are asked again.
TEST_F(CliGroupJoinTest, ALostServerIsPingedAgainAndTheRejoinRestoresTheNode) {
    OnCaller([this] {
        sink.onShare = [](const Sink::Share&) {};
        Join();
        group->Register(&sink);
        unsigned int mine = NewFile();
        std::string block1 = Bytes(10000, 1), block2 = Bytes(3000, 2);
        // Block 1 is pushed and stays unconfirmed, so it is in flight when the link is lost. Block
        // 2 is only announced and is finished at once, so after the re-join it needs to be
        // announced again but not pushed.
        ASSERT_EQ(RT_OK, group->ShareBlock(CBrenSID(77), mine, 1, block1.size(),
                                           (unsigned char*)&block1[0], SD_PRIORITY_NORMAL, 1));
        ASSERT_EQ(RT_OK, group->ShareBlock(CBrenSID(77), mine, 2, block2.size(),
                                           (unsigned char*)&block2[0], SD_PRIORITY_NORMAL, 0));
        // The file belongs to node 6, as its handle is built on that node's id, so its block has
        // to be retrieved rather than read locally.
        unsigned int remote = RemoteFile(NodeID(6) | 1);
        group->RetrieveBlock(CBrenSID(78), remote, 3, SD_PRIORITY_NORMAL);
        // The retrieve above only records the wish; the pull request leaves on a tick.
        GroupTick();
        ASSERT_EQ(1u, Sent(server, CSDPduBase::TYPE_DATA_PULL_RQST).size());
        SDDataAddressItem holder;
        holder.address = TransportAddress("127.0.0.3", 7100, NET_PROTOCOL_TCP);
        holder.nodeID = NodeID(6);
        CSDCliUser* peer = nullptr;
        group->GetP2PUserByAddr(holder, peer);
        ASSERT_NE(nullptr, peer);
        CRtAutoPtr<CSDCliUser> peerHold(peer);
        peer->ReleaseReference();
        sdfakes::RecordingConnection* peerConn = AcceptPeer(peer, NodeID(6));
        CSD2Server* link = group->GetServerLink();

        // The loss starts a new join with a second ping, and the sink is not told of it: its list
        // still holds only the first RT_OK.
        link->OnDisconnect(RT_ERROR_FAILURE, nullptr);
        EXPECT_EQ(SDGroup_Status_Joinning, group->GetStatus());
        EXPECT_EQ(2, group->pingStarts);
        EXPECT_EQ(std::vector<int>{RT_OK}, sink.joins);

        TransportAddress address("127.0.0.1", 9000, NET_PROTOCOL_TCP);
        group->OnPingResult(RT_OK, 9, 1, &address, address);
        // The link object survives the loss and gets a new connection, so pointers to it stay
        // valid through a re-join.
        EXPECT_EQ(link, group->GetServerLink());
        EXPECT_EQ(2u, group->serverConnects.size());
        size_t peerSentBefore = peerConn->sent.size();
        // The server hands out a different node id this time, so the peers' records of this node
        // are out of date.
        Reconnect(NodeID(8));
        EXPECT_EQ((std::vector<int>{RT_OK, RT_OK}), sink.joins);
        EXPECT_EQ(NodeID(8), group->GetLocalPortID());
        EXPECT_EQ(kSelfID, group->GetOldNodeID());

        // The peer gets exactly one message, and it names the old id as the one to be replaced;
        // without that the peer could not tell which of its members has moved.
        ASSERT_EQ(peerSentBefore + 1, peerConn->sent.size());
        CSDNodeInfoUpdate moved;
        ASSERT_TRUE(DecodeAs(peerConn->sent.back(), moved));
        EXPECT_EQ(CSDNodeInfoUpdate::UPDATE_NODE_ID, moved.GetUpdateType());
        EXPECT_EQ(kSelfID, moved.GetUpdateID());

        std::vector<unsigned short> types = Types(server);
        // The order is fixed: the join request opens the new connection, then the server learns
        // the files, then the owned blocks, and only then receives data. Block 1 has 10000 bytes
        // and so makes two pushes, of 4096 and 5904 bytes.
        std::vector<unsigned short> expected = {
            CSDPduBase::TYPE_NODE_JOIN_GROUP_RQST, CSDPduBase::TYPE_FILE_INFO_UPDATE,
            CSDPduBase::TYPE_DATA_OWNN_NOTIFY, CSDPduBase::TYPE_DATA_PUSH,
            CSDPduBase::TYPE_DATA_PUSH};
        ASSERT_EQ(expected, types);
        CSDDataPush first;
        ASSERT_TRUE(DecodeAs(server->sent[3], first));
        EXPECT_EQ(1u, first.GetBlockID());
        // Entry 3 is the first push after the join request and the two notices. Its position 0
        // shows that the block starts over instead of resuming where the old connection broke off.
        EXPECT_EQ(0u, first.GetDataPos());
        // The one share result is still that of the announced block 2; block 1 goes on waiting for
        // its confirmation and was not failed by the loss.
        EXPECT_TRUE(sink.shares.size() == 1 && sink.shares[0].blockID == 2);

        // The pull at the old connection is asked again on the new one.
        GroupTick();
        ASSERT_EQ(1u, Sent(server, CSDPduBase::TYPE_DATA_PULL_RQST).size());
        EXPECT_EQ(1, group->GetSvrRequCount(remote)->o);

        // A re-join under the same node id tells the peers nothing.
        link->OnDisconnect(RT_ERROR_FAILURE, nullptr);
        group->OnPingResult(RT_OK, 9, 1, &address, address);
        // Counted again here because the earlier move notice is already in the peer's record. With
        // the id unchanged at node 8, that record must not grow.
        size_t peerSentNow = peerConn->sent.size();
        Reconnect(NodeID(8));
        EXPECT_EQ(peerSentNow, peerConn->sent.size());
        EXPECT_EQ((std::vector<int>{RT_OK, RT_OK, RT_OK}), sink.joins);
    });
}

// A refusal the server sends on a joined link, unasked, is the loss of the link: the group
// lets the connection go, joins again with the same link, and the block that was in flight
// goes out again and is confirmed; nothing of the server's is dropped on the way.
TEST_F(CliGroupJoinTest, AnUnaskedRefusalOnAJoinedLinkIsALostLinkAndTheGroupJoinsAgain) {
    // Capturing begins before the group does anything, so that the check for failed assertions at
    // the end covers the complete run.
    LogCapture log;
    OnCaller([this] {
        Join();
        group->Register(&sink);
        unsigned int mine = NewFile();
        std::string block = Bytes(5000, 3);
        ASSERT_EQ(RT_OK, group->ShareBlock(CBrenSID(77), mine, 1, block.size(),
                                           (unsigned char*)&block[0], SD_PRIORITY_NORMAL, 1));
        ASSERT_EQ(1u, Sent(server, CSDPduBase::TYPE_DATA_PUSH).size());
        CSD2Server* link = group->GetServerLink();
        // Reconnect replaces the server connection, so the one that receives the refusal is kept
        // under its own name to check that it was closed.
        sdfakes::RecordingConnection* refusing = server;
        Feed(link,
             CSDNodeJoinGroupRspn(kServerID, kSelfID, kSelfID, kServerID, kServerID, kServerID,
                                  kServerID, CRtString(), RT_ERROR_FAILURE, TransportAddress()));
        EXPECT_EQ(1, refusing->disconnects);
        EXPECT_EQ(SDGroup_Status_Joinning, group->GetStatus());
        EXPECT_EQ(2, group->pingStarts);
        EXPECT_EQ(link, group->GetServerLink());
        EXPECT_EQ(std::vector<int>{RT_OK}, sink.joins);
        // The unconfirmed block is not failed to its requester; it is kept for the new connection.
        EXPECT_TRUE(sink.shares.empty());

        TransportAddress address("127.0.0.1", 9000, NET_PROTOCOL_TCP);
        group->OnPingResult(RT_OK, 9, 1, &address, address);
        Reconnect(NodeID(8));
        EXPECT_EQ((std::vector<int>{RT_OK, RT_OK}), sink.joins);
        // The new connection's record holds one push, since 5000 bytes is below the 6144 at which
        // a block is cut.
        ASSERT_EQ(1u, Sent(server, CSDPduBase::TYPE_DATA_PUSH).size());
        // The confirmation is addressed to node 8, the id given by the re-join, not to the id
        // under which the block was first pushed.
        Feed(group->GetServerLink(), CSDDataPushConfirm(kServerID, NodeID(8), mine, 1, RT_OK));
        ASSERT_EQ(1u, sink.shares.size());
        EXPECT_EQ(1u, sink.shares[0].blockID);
        EXPECT_EQ(RT_OK, sink.shares[0].result);
    });
    EXPECT_FALSE(log.ErrorHas("Assert failed"));
    EXPECT_TRUE(log.InfoHas("CSD2Server::HandleJoinGroupRspn, refused without a join request"));
}

// Blocks shared before the group has a server wait in the queue; the join announces the
// complete ones and starts pushing the first.
TEST_F(CliGroupJoinTest, BlocksSharedBeforeTheJoinGoOutOnceJoined) {
    OnCaller([this] {
        group->Register(&sink);
        unsigned int file = NewFile();
        std::string bytes = Bytes(3000, 4);
        // Both blocks are meant for the server, so without a link they can only wait, and the sink
        // hears nothing about them yet.
        for (unsigned int block = 1; block <= 2; ++block)
            group->ShareBlock(CBrenSID(77), file, block, bytes.size(), (unsigned char*)&bytes[0],
                              SD_PRIORITY_NORMAL, 1);
        // An announced block needs no answer from the server and is reported complete at once,
        // even with no server; the join makes up for the notice.
        group->ShareBlock(CBrenSID(77), file, 3, bytes.size(), (unsigned char*)&bytes[0],
                          SD_PRIORITY_NORMAL, 0);
        EXPECT_EQ(2u, group->GetWaitingBlockCount());
        ASSERT_EQ(1u, sink.shares.size());
        EXPECT_EQ(3u, sink.shares[0].blockID);

        Join();
        // One ownership notice comes before the data. Block 1 has 3000 bytes and goes out in one
        // piece, while block 2 stays queued until block 1 is confirmed.
        std::vector<unsigned short> expected = {
            CSDPduBase::TYPE_NODE_JOIN_GROUP_RQST, CSDPduBase::TYPE_FILE_INFO_UPDATE,
            CSDPduBase::TYPE_DATA_OWNN_NOTIFY, CSDPduBase::TYPE_DATA_PUSH};
        EXPECT_EQ(expected, Types(server));
        CSDDataPush push;
        ASSERT_TRUE(DecodeAs(server->sent.back(), push));
        EXPECT_EQ(1u, push.GetBlockID());
        EXPECT_EQ(1u, group->GetWaitingBlockCount());
    });
}

TEST_F(CliGroupJoinTest, TheFlowReportGoesOutOnThe1001stTickAndEvery1000After) {
    OnCaller([this] {
        Join();
        auto reports = [this] {
            int count = 0;
            for (const std::string& bytes : Sent(server, CSDPduBase::TYPE_NODE_INFO_UPDATE)) {
                CSDNodeInfoUpdate update;
                // The same PDU type also carries node id changes, so only flow updates are
                // counted.
                if (DecodeAs(bytes, update) &&
                    update.GetUpdateType() == CSDNodeInfoUpdate::UPDATE_FLOWS_INFO)
                    ++count;
            }
            return count;
        };
        // Reports depend on the number of calls and not on the timer argument, which varies here
        // and is 0 below. Calls 1 to 1000 send nothing and call 1001 sends the first report.
        for (int i = 0; i < 1000; ++i) group->OnTimer(i);
        EXPECT_EQ(0, reports());
        group->OnTimer(0);
        EXPECT_EQ(1, reports());
        // These 999 ticks bring the total to 2000, one short of the second report, which goes out
        // on tick 2001.
        GroupTick(999);
        EXPECT_EQ(1, reports());
        GroupTick();
        EXPECT_EQ(2, reports());
    });
}

TEST_F(CliGroupJoinTest, LeavingEndsEveryLinkAndTheGroupIsNotJoinedAgain) {
    OnCaller([this] {
        Join();
        SDDataAddressItem holder;
        holder.address = TransportAddress("127.0.0.3", 7100, NET_PROTOCOL_TCP);
        holder.nodeID = NodeID(6);
        CSDCliUser* peer = nullptr;
        group->GetP2PUserByAddr(holder, peer);
        // The test keeps its own reference because leaving drops the group's; the peer must still
        // exist for its group pointer to be read afterwards.
        CRtAutoPtr<CSDCliUser> peerHold(peer);
        peer->ReleaseReference();
        // The two users are the server link and the peer link.
        EXPECT_EQ(2u, group->GetUserCount());

        EXPECT_EQ(RT_OK, group->LeaveGroup(0));
        EXPECT_EQ(SDGroup_Status_Idle, group->GetStatus());
        EXPECT_EQ(nullptr, group->GetServerLink());
        EXPECT_EQ(0u, group->GetUserCount());
        EXPECT_EQ(0u, group->GetPeerCount());
        // Leaving also cuts the peer's way back to the group, so a link that outlives the group's
        // list cannot call into it.
        EXPECT_EQ(nullptr, peer->GetGroup());
        CRtString controller("127.0.0.1:8000");
        // Leaving is final for this object: although its status is idle, it refuses a new join,
        // unlike a group whose join merely failed.
        EXPECT_EQ(RT_ERROR_INVALID_STATE,
                  group->JoinGroup(GroupInfo(), CBrenRosterInfo(), 1, &controller, 0));
    });
}

}  // namespace

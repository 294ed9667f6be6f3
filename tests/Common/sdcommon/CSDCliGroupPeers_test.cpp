// The client group's peer links: one per holder address, idle ones ended one per tick, the
// server told of unreachable peers and of a stopped peer service, node-id moves, and the
// address table kept in step with the members.
#include <gtest/gtest.h>

#include "Common/sdcommon/CSDCliGroup.h"
#include "Common/sdcommon/pdu/CSDNodeInfoUpdate.h"
#include "support/SDCliGroupFakes.h"

using namespace sdgroupfakes;
using sdfakes::DecodeAs;

namespace {

class CliGroupPeersTest : public CliGroupFixture {
protected:
    void SetUp() override {
        CliGroupFixture::SetUp();
        OnCaller([this] { Join(); });
    }
    static SDDataAddressItem Holder(const char* aHost, const CBrenSID& aNodeID,
                                    unsigned short aPort = 7100) {
        SDDataAddressItem item;
        item.address = TransportAddress(aHost, aPort, NET_PROTOCOL_TCP);
        item.nodeID = aNodeID;
        return item;
    }
    CSDCliUser* PeerAt(const char* aHost, const CBrenSID& aNodeID) {
        CSDCliUser* peer = nullptr;
        group->GetP2PUserByAddr(Holder(aHost, aNodeID), peer);
        if (peer) peer->ReleaseReference();
        return peer;
    }
    // The node-info updates of type 0 the server has had: node and status.
    std::vector<std::pair<CBrenSID, int>> P2PStatuses() {
        std::vector<std::pair<CBrenSID, int>> statuses;
        for (const std::string& bytes : Sent(server, CSDPduBase::TYPE_NODE_INFO_UPDATE)) {
            CSDNodeInfoUpdate update;
            if (DecodeAs(bytes, update) &&
                update.GetUpdateType() == CSDNodeInfoUpdate::UPDATE_P2P_STATUS)
                statuses.emplace_back(update.GetUpdateID(), update.GetP2PStatus());
        }
        return statuses;
    }
};

TEST_F(CliGroupPeersTest, AHolderAddressGivesOneLinkMadeAndConnectedOnce) {
    OnCaller([this] {
        CSDCliUser* first = nullptr;
        CSDCliUser* second = nullptr;
        group->GetP2PUserByAddr(Holder("127.0.0.3", NodeID(6)), first);
        ASSERT_NE(nullptr, first);
        unsigned int held = first->GetReference();
        group->GetP2PUserByAddr(Holder("127.0.0.3", NodeID(6)), second);
        EXPECT_EQ(first, second);
        EXPECT_EQ(held + 1, first->GetReference());
        EXPECT_EQ(1u, group->peerConnects.size());
        EXPECT_EQ(first, group->FindSDUser(NodeID(6)));
        EXPECT_EQ(first, group->FindPeerByAddr(Holder("127.0.0.3", NodeID(6)).address));
        EXPECT_EQ(1, first->IsSupportP2P());
        first->ReleaseReference();
        second->ReleaseReference();

        // The same address is the same link, whatever node id names it; another port of the
        // same host is another participant.
        EXPECT_EQ(first, PeerAt("127.0.0.3", NodeID(7)));
        CSDCliUser* other = nullptr;
        group->GetP2PUserByAddr(Holder("127.0.0.3", NodeID(8), 7200), other);
        ASSERT_NE(nullptr, other);
        EXPECT_NE(first, other);
        other->ReleaseReference();

        CSDCliUser* none = nullptr;
        group->GetP2PUserByAddr(Holder("peer.example", NodeID(9)), none);
        EXPECT_EQ(nullptr, none);
        EXPECT_EQ(2u, group->peerConnects.size());
    });
}

TEST_F(CliGroupPeersTest, IdlePeersEndOnePerTickLowestAddressFirst) {
    OnCaller([this] {
        PeerAt("127.0.0.5", NodeID(15));
        PeerAt("127.0.0.3", NodeID(13));
        PeerAt("127.0.0.4", NodeID(14));
        EXPECT_EQ(3u, group->GetPeerCount());
        GroupTick();
        EXPECT_EQ(3u, group->GetPeerCount());
    });
    AdvanceMs(240001);
    OnCaller([this] {
        const char* order[] = {"127.0.0.3", "127.0.0.4", "127.0.0.5"};
        for (int i = 0; i < 3; ++i) {
            GroupTick();
            EXPECT_EQ(static_cast<size_t>(2 - i), group->GetPeerCount());
            EXPECT_EQ(nullptr, group->FindPeerByAddr(Holder(order[i], CBrenSID()).address));
            EXPECT_EQ(nullptr, group->FindSDUser(NodeID(13 + i)));
        }
        // The server link never times out.
        EXPECT_EQ(1u, group->GetUserCount());
    });
}

TEST_F(CliGroupPeersTest, APeerThatLeavesPutsItsPullBackToWaiting) {
    OnCaller([this] {
        unsigned int remote = RemoteFile(NodeID(6) | 1);
        group->Register(&sink);
        CSDCliUser* peer = PeerAt("127.0.0.3", NodeID(6));
        CRtAutoPtr<CSDCliUser> hold(peer);
        IFMBlock* block = group->GetFMBlock(remote, 4, 1);
        block->SetOwner(peer, 1);
        peer->AttachFile(remote);
        // Asked of the holder at once, held by its link until it is up.
        group->RetrieveBlock(CBrenSID(71), remote, 4, SD_PRIORITY_NORMAL);
        CClientRetrieveItem* retrieve = group->GetRetrieve(block, 0);
        ASSERT_EQ(BLOCK_STATUS_ASKING_P2P, retrieve->GetStatus());
        EXPECT_EQ(1u, peer->GetHeldRetrieveCount());

        peer->Destory();
        EXPECT_EQ(BLOCK_STATUS_WAITING, retrieve->GetStatus());
        EXPECT_EQ(0u, group->GetPeerCount());
        GroupTick();
        EXPECT_EQ(BLOCK_STATUS_ASKING, retrieve->GetStatus());
        EXPECT_EQ(1u, Sent(server, CSDPduBase::TYPE_DATA_PULL_RQST).size());
        EXPECT_TRUE(sink.retrieves.empty());
    });
}

TEST_F(CliGroupPeersTest, TheServerHearsOfUnreachablePeersAndOfAStoppedPeerService) {
    OnCaller([this] {
        CSDCliUser* lost = PeerAt("127.0.0.3", NodeID(6));
        CRtAutoPtr<CSDCliUser> holdLost(lost);
        lost->OnConnectionReady(RT_ERROR_FAILURE, nullptr, nullptr);
        EXPECT_EQ((std::vector<std::pair<CBrenSID, int>>{{NodeID(6), 20005}}), P2PStatuses());
        EXPECT_EQ(nullptr, group->FindSDUser(NodeID(6)));

        CSDCliUser* a = PeerAt("127.0.0.4", NodeID(7));
        CSDCliUser* b = PeerAt("127.0.0.5", NodeID(8));
        CRtAutoPtr<CSDCliUser> holdA(a), holdB(b);
        AcceptPeer(a, NodeID(7));
        EXPECT_EQ(3u, group->GetUserCount());
        group->Stopp2pService();
        auto statuses = P2PStatuses();
        ASSERT_EQ(2u, statuses.size());
        EXPECT_EQ(kSelfID, statuses[1].first);
        EXPECT_EQ(10009, statuses[1].second);
        EXPECT_EQ(1u, group->GetUserCount());
        EXPECT_EQ(group->GetServerLink(), group->FindSDUser(kServerID));
        EXPECT_EQ(0u, group->GetPeerCount());
        EXPECT_EQ(nullptr, a->GetGroup());
        EXPECT_EQ(nullptr, b->GetGroup());
    });
}

TEST_F(CliGroupPeersTest, APeerMovesToItsNewNodeIdButNeverOntoTheServer) {
    OnCaller([this] {
        CSDCliUser* peer = PeerAt("127.0.0.3", NodeID(6));
        CRtAutoPtr<CSDCliUser> hold(peer);
        AcceptPeer(peer, NodeID(6));
        peer->SetNodeID(NodeID(16));
        group->OnUpdatep2pNodeID(NodeID(6), NodeID(16));
        EXPECT_EQ(peer, group->FindSDUser(NodeID(16)));
        EXPECT_EQ(nullptr, group->FindSDUser(NodeID(6)));
        EXPECT_EQ(peer, group->FindPeerByAddr(Holder("127.0.0.3", CBrenSID()).address));

        // A duplicate under the new id goes; the server link is never one.
        CSDCliUser* other = PeerAt("127.0.0.4", NodeID(17));
        CRtAutoPtr<CSDCliUser> holdOther(other);
        peer->SetNodeID(NodeID(17));
        group->OnUpdatep2pNodeID(NodeID(16), NodeID(17));
        EXPECT_EQ(peer, group->FindSDUser(NodeID(17)));
        EXPECT_EQ(nullptr, other->GetGroup());
        group->OnUpdatep2pNodeID(NodeID(17), kServerID);
        EXPECT_EQ(group->GetServerLink(), group->FindSDUser(kServerID));
        EXPECT_EQ(peer, group->FindSDUser(NodeID(17)));
        group->OnUpdatep2pNodeID(NodeID(40), NodeID(41));
        EXPECT_EQ(2u, group->GetUserCount());
    });
}

// Two links claiming one address: the later takes the entry unless the earlier is an
// authenticated peer, and a link leaving takes out only an entry that is its own.
TEST_F(CliGroupPeersTest, TheAddressTableFollowsTheLinksThatHoldItsEntries) {
    OnCaller([this] {
        TransportAddress shared("127.0.0.3", 7100, NET_PROTOCOL_TCP);
        auto sameAddress = [&](const CBrenSID& aId) {
            CRtAutoPtr<CSDCliUser> link(new CSDCliUser(aId, group));
            link->SetSupportP2P(1);
            link->SetAddress(shared);
            group->OnUserJoin(link.Get());
            return link;
        };
        CRtAutoPtr<CSDCliUser> first = sameAddress(NodeID(6));
        CRtAutoPtr<CSDCliUser> second = sameAddress(NodeID(7));
        EXPECT_EQ(second.Get(), group->FindPeerByAddr(shared));
        EXPECT_EQ(3u, group->GetUserCount());
        first->Destory();
        EXPECT_EQ(second.Get(), group->FindPeerByAddr(shared));
        second->Destory();
        EXPECT_EQ(nullptr, group->FindPeerByAddr(shared));

        CRtAutoPtr<CSDCliUser> genuine = sameAddress(NodeID(8));
        AcceptPeer(genuine.Get(), NodeID(8));
        CRtAutoPtr<CSDCliUser> claimant = sameAddress(NodeID(9));
        EXPECT_EQ(genuine.Get(), group->FindPeerByAddr(shared));
        claimant->Destory();
        EXPECT_EQ(genuine.Get(), group->FindPeerByAddr(shared));

        std::string bytes = Bytes(10, 1);
        unsigned int file = NewFile();
        group->Register(&sink);
        for (unsigned int block = 1; block <= 4; ++block)
            group->ShareBlock(CBrenSID(70), file, block, bytes.size(), (unsigned char*)&bytes[0],
                              SD_PRIORITY_NORMAL, 1);
        unsigned int remote = RemoteFile(NodeID(6) | 1);
        for (unsigned int block = 1; block <= 5; ++block)
            group->RetrieveBlock(CBrenSID(71), remote, block, SD_PRIORITY_NORMAL);
        PeerAt("127.0.0.4", NodeID(10));
        EXPECT_EQ(" [p2p user=2] [share=3] [retrieve=5] ",
                  std::string(group->GetStatisticsTraceInfo().c_str()));
    });
}

}  // namespace

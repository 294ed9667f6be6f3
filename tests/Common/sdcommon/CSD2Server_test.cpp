#include "Common/sdcommon/CSD2Server.h"

#include <gtest/gtest.h>

#include "Common/sdcommon/CSDUserRegulator.h"
#include "Common/sdcommon/pdu/CSDDataOwnnNotify.h"
#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDDataPullRspnFail.h"
#include "Common/sdcommon/pdu/CSDDataPushAbort.h"
#include "Common/sdcommon/pdu/CSDFileInfoRqst.h"
#include "Common/sdcommon/pdu/CSDFileInfoUpdate.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRqst.h"
#include "support/FileCacheFixture.h"
#include "support/SDLinkFakes.h"
#include "support/SDLinkLoopback.h"
#include "support/TestSDServer.h"

using namespace sdfakes;
using namespace sdlinkfakes;

namespace {

const unsigned int kServer = 9u << 24 | 1u;
const unsigned int kServer2 = 9u << 24 | 2u;
const unsigned int kNode = 9u << 24 | 5u << 8;
const unsigned int kNode2 = 9u << 24 | 6u << 8;
const unsigned int kChannelAll = 9u << 24 | 0x7Fu;
const unsigned int kChannelAllServer = 9u << 24 | 0x7Eu;
const unsigned int kHolder = 9u << 24 | 7u << 8;
const unsigned int kHolder2 = 9u << 24 | 8u << 8;
const unsigned int kFile = 7;  // FileCacheFixture's record

// A server link on the file cache's caller thread with a fake group, service and provider.
class ServerLinkTest : public FileCacheFixture {
protected:
    void SetUp() override {
        FileCacheFixture::SetUp();
        OnCaller([this] {
            m_hosts.reset(new LinkHosts(m_service, &m_provider));
            m_group = new LinkGroup();
            CSDGroupInfo info("conf-1");
            info.m_groupName = "Weekly";
            m_group->SetGroupInfo(info);
            m_group->OnUpdateFileInfo({FileInfo(tagFileInfo::FFLAG_TEMPORARY, 1, 64)});
            m_link = new CSD2Server(m_group.Get());
        });
    }
    void TearDown() override {
        OnCaller([this] {
            m_link->Destory();
            m_link = nullptr;
            m_group->Destory();
            m_group = nullptr;
            m_hosts.reset();
        });
        FileCacheFixture::TearDown();
    }

    CRtAutoPtr<PeerConnection> ConnectionUp() {
        CRtAutoPtr<PeerConnection> conn(new PeerConnection("127.0.0.1", 9000));
        m_link->OnConnectionReady(0, conn.Get(), nullptr);
        return conn;
    }
    void Deliver(const CSDPduBase& aPdu) {
        CRtMessageBlock* block = Block(EncodeBytes(aPdu));
        m_link->OnReceiveData(*block, nullptr);
        block->DestroyChained();
    }
    CSDNodeJoinGroupRspn Joined(unsigned int aServer, unsigned int aNode, int aResult = 0) {
        return CSDNodeJoinGroupRspn(CBrenSID(aServer), CBrenSID(), CBrenSID(aNode),
                                    CBrenSID(aServer), CBrenSID(), CBrenSID(kChannelAllServer),
                                    CBrenSID(kChannelAll), "", aResult,
                                    TransportAddress("203.0.113.4", 0, NET_PROTOCOL_TCP));
    }
    static size_t Count(const PeerConnection* aConn, unsigned short aType) {
        size_t count = 0;
        for (unsigned short type : aConn->Types()) count += type == aType ? 1 : 0;
        return count;
    }

    LinkService m_service;
    RecordingProvider m_provider;
    std::unique_ptr<LinkHosts> m_hosts;
    CRtAutoPtr<LinkGroup> m_group;
    CRtAutoPtr<CSD2Server> m_link;
};

TEST_F(ServerLinkTest, ConnectsToEveryCandidateAtOnceAsTheServersKind) {
    OnCaller([this] {
        EXPECT_EQ(10008, m_link->Connect(0, nullptr));
        EXPECT_TRUE(m_provider.attempts.empty());
        const TransportAddress candidates[] = {
            TransportAddress("127.0.0.1", 9001, NET_PROTOCOL_TCP),
            TransportAddress("127.0.0.2", 9002, NET_PROTOCOL_TCP),
            TransportAddress("127.0.0.3", 9003, NET_PROTOCOL_TCP)};
        EXPECT_EQ(0, m_link->Connect(3, candidates));
        ASSERT_EQ(1u, m_provider.attempts.size());
        EXPECT_EQ(EVENT_TYPE_DATA, m_provider.attempts[0].type);
        EXPECT_EQ(3u, m_provider.attempts[0].addresses.size());
        EXPECT_EQ(9001, m_link->GetAddress().m_wPort);
        m_provider.refuse = 10009;
        EXPECT_EQ(10009, m_link->Connect(1, candidates));
    });
}

TEST_F(ServerLinkTest, JoinsOnEachConnectionWithTheSameObjectAndANewRegulator) {
    OnCaller([this] {
        CRtAutoPtr<PeerConnection> first = ConnectionUp();
        ASSERT_EQ(1u, first->sent.size());
        CSDNodeJoinGroupRqst rqst;
        ASSERT_TRUE(DecodeAs(first->sent[0], rqst));
        EXPECT_EQ(CSDPduBase::TYPE_NODE_JOIN_GROUP_RQST, rqst.GetType());
        EXPECT_EQ(CRtString("conf-1"), rqst.GetGroupInfo().m_groupID);
        EXPECT_EQ(100u, rqst.GetCapability());
        EXPECT_EQ(7000, rqst.GetLocalAddress().m_wPort);

        Deliver(Joined(kServer, kNode));
        EXPECT_EQ(1, m_link->IsAuthorized());
        EXPECT_EQ((std::vector<int>{0}), m_group->authentics);
        EXPECT_EQ(CBrenSID(kNode), m_group->GetLocalPortID());
        EXPECT_EQ(m_link.Get(), m_group->Member(CBrenSID(kServer)));
        EXPECT_EQ(1u, m_group->GetUserCount());
        // The group's records go to the group's channel.
        ASSERT_EQ(1u, Count(first.Get(), CSDPduBase::TYPE_FILE_INFO_UPDATE));
        CSDFileInfoUpdate update;
        ASSERT_TRUE(DecodeAs(first->sent[1], update));
        EXPECT_EQ(CBrenSID(kChannelAll), update.GetdstID());
        EXPECT_EQ(CBrenSID(kNode), update.GetsrcID());
        EXPECT_EQ(1u, update.GetFileInfos().size());

        // The connection drops: the group hears it and the link stays as it was.
        CRtAutoPtr<CSDUserRegulator> oldRegulator(m_link->GetRegulator());
        m_link->OnDisconnect(10014, first.Get());
        EXPECT_EQ(1, m_group->disconnects);
        EXPECT_EQ(1, m_link->IsAuthorized());
        EXPECT_EQ(m_link.Get(), m_group->Member(CBrenSID(kServer)));
        EXPECT_EQ(oldRegulator.Get(), m_link->GetRegulator());

        CRtAutoPtr<PeerConnection> second = ConnectionUp();
        EXPECT_NE(oldRegulator.Get(), m_link->GetRegulator());
        EXPECT_EQ(nullptr, oldRegulator->GetSDUser());
        EXPECT_EQ(1u, Count(second.Get(), CSDPduBase::TYPE_NODE_JOIN_GROUP_RQST));
        Deliver(Joined(kServer2, kNode2));
        EXPECT_EQ((std::vector<int>{0, 0}), m_group->authentics);
        EXPECT_EQ(CBrenSID(kNode2), m_group->GetLocalPortID());
        EXPECT_EQ(CBrenSID(kNode), m_group->GetOldNodeID());
        EXPECT_EQ(nullptr, m_group->Member(CBrenSID(kServer)));
        EXPECT_EQ(m_link.Get(), m_group->Member(CBrenSID(kServer2)));
        EXPECT_EQ(1u, m_group->GetUserCount());
        EXPECT_EQ(1u, Count(second.Get(), CSDPduBase::TYPE_FILE_INFO_UPDATE));
        EXPECT_EQ(1u, Count(first.Get(), CSDPduBase::TYPE_FILE_INFO_UPDATE));
    });
}

TEST_F(ServerLinkTest, ARefusedJoinRegistersNothingAndLetsGoOfTheGroup) {
    OnCaller([this] {
        CRtAutoPtr<PeerConnection> conn = ConnectionUp();
        Deliver(Joined(kServer, kNode, 40206));
        EXPECT_EQ(0, m_link->IsAuthorized());
        EXPECT_EQ((std::vector<int>{40206}), m_group->authentics);
        EXPECT_EQ(0u, m_group->GetUserCount());
        EXPECT_EQ(1u, conn->sent.size());
        EXPECT_EQ(nullptr, m_link->GetCliGroup());
        // What the server says afterwards reaches no one.
        Deliver(CSDDataPushConfirm(CBrenSID(kServer), CBrenSID(kNode), kFile, 2, 0));
        Deliver(Joined(kServer, kNode));
        EXPECT_TRUE(m_group->pushResults.empty());
        EXPECT_EQ(1u, m_group->authentics.size());
        // Without its group a lost connection ends the link.
        m_link->OnDisconnect(10014, conn.Get());
        EXPECT_EQ(0, m_group->disconnects);
        EXPECT_EQ(nullptr, m_link->GetRegulator());
        EXPECT_EQ(nullptr, m_link->GetGroup());
    });
}

TEST_F(ServerLinkTest, ADataInfoNoticeRecordsTheNamedHoldersAndRedirectsThePull) {
    OnCaller([this] {
        CRtAutoPtr<PeerConnection> conn = ConnectionUp();
        Deliver(Joined(kServer, kNode));
        IFMBlock* block = m_group->GetFMBlock(kFile, 3, 1);
        SDDataAddressItem items[4];
        items[0].address = m_service.local;  // this client itself
        items[0].nodeID = CBrenSID(kNode);
        items[1].address = TransportAddress("", 7200, NET_PROTOCOL_TCP);
        items[2].address = TransportAddress("127.0.0.5", 7300, NET_PROTOCOL_TCP);
        items[2].nodeID = CBrenSID(kHolder);
        // Another client on this client's own host.
        items[3].address = TransportAddress("127.0.0.1", 7301, NET_PROTOCOL_TCP);
        items[3].nodeID = CBrenSID(kHolder2);

        Deliver(CSDDataInfoNotify(CBrenSID(kServer), CBrenSID(kNode), kFile, 3, 0, nullptr));
        Deliver(CSDDataInfoNotify(CBrenSID(kServer), CBrenSID(kNode), kFile, 3, 2, items));
        EXPECT_TRUE(m_group->peers.empty());
        EXPECT_EQ(0, block->HasOwner());
        Deliver(CSDDataInfoNotify(CBrenSID(kServer), CBrenSID(kNode), kFile, 3, 4, items));
        ASSERT_EQ(2u, m_group->peers.size());
        CSDCliUser* peer = m_group->peers[LinkGroup::Key(items[2].address)].Get();
        ASSERT_NE(nullptr, peer);
        EXPECT_EQ(CBrenSID(kHolder), peer->GetNodeID());
        EXPECT_EQ(1u, peer->GetAttachedFiles().count(kFile));
        CSDCliUser* neighbour = m_group->peers[LinkGroup::Key(items[3].address)].Get();
        ASSERT_NE(nullptr, neighbour);
        EXPECT_EQ(CBrenSID(kHolder2), neighbour->GetNodeID());
        // The block hands out one of its owners at random.
        ISDUser* owner = block->GetOwner();
        EXPECT_TRUE(owner == peer || owner == neighbour);
        ASSERT_EQ(2u, m_provider.attempts.size());
        EXPECT_EQ(EVENT_TYPE_SHARE, m_provider.attempts[0].type);
        ASSERT_EQ(3u, m_group->pullResults.size());
        for (const auto& result : m_group->pullResults) {
            EXPECT_EQ(3u, result.blockID);
            EXPECT_EQ(10010, result.result);
            EXPECT_EQ(static_cast<CSDUser*>(m_link.Get()), result.user);
        }
        // A block that is not cached tells the group nothing.
        Deliver(CSDDataInfoNotify(CBrenSID(kServer), CBrenSID(kNode), kFile, 30, 4, items));
        EXPECT_EQ(3u, m_group->pullResults.size());
        neighbour->Destory();
        peer->Destory();
    });
}

TEST_F(ServerLinkTest, BlockDataGoesToTheGroupAndTheServersOwnAnswersAreHandledHere) {
    OnCaller([this] {
        CRtAutoPtr<PeerConnection> conn = ConnectionUp();
        // Nothing but the join's answer before the join.
        Deliver(CSDDataPullRqst(CBrenSID(kServer), CBrenSID(kNode), SD_PRIORITY_NORMAL, kFile, 2));
        Deliver(CSDDataPushConfirm(CBrenSID(kServer), CBrenSID(kNode), kFile, 2, 0));
        EXPECT_TRUE(m_group->pulls.empty());
        EXPECT_TRUE(m_group->pushResults.empty());
        Deliver(Joined(kServer, kNode));
        Deliver(CSDDataPullRqst(CBrenSID(kServer), CBrenSID(kNode), SD_PRIORITY_NORMAL, kFile, 2));
        EXPECT_EQ((std::vector<unsigned int>{2}), m_group->pulls);
        Deliver(CSDDataPushConfirm(CBrenSID(kServer), CBrenSID(kNode), kFile, 2, 10011));
        ASSERT_EQ(1u, m_group->pushResults.size());
        EXPECT_EQ(2u, m_group->pushResults[0].blockID);
        EXPECT_EQ(10011, m_group->pushResults[0].result);
        Deliver(CSDFileInfoRspn(CBrenSID(kServer), CBrenSID(kNode), kFile, _GUID{}, 10011));
        // Peer PDUs from the server change nothing.
        Deliver(CSDNodeInfoUpdate(CBrenSID(kHolder), CBrenSID(kNode), CBrenSID(kServer),
                                  CSDNodeInfoUpdate::UPDATE_NODE_ID));
        EXPECT_TRUE(m_group->moves.empty());
        EXPECT_EQ(CBrenSID(kServer), m_link->GetNodeID());
        EXPECT_EQ(1, m_link->IsAuthorized());
    });
}

TEST_F(ServerLinkTest, RequestsGoToTheAddressesTheJoinGave) {
    OnCaller([this] {
        CRtAutoPtr<PeerConnection> conn = ConnectionUp();
        CRtAutoPtr<CRetrieveItem> retrieve(
            new CRetrieveItem(m_group->GetFMBlock(kFile, 4, 1), kFile));
        EXPECT_EQ(10015, m_link->RetrieveaBlock(retrieve.Get()));
        Deliver(Joined(kServer, kNode));
        EXPECT_EQ(0u, Count(conn.Get(), CSDPduBase::TYPE_DATA_PULL_RQST));
        EXPECT_EQ(0, m_link->RetrieveaBlock(retrieve.Get()));
        EXPECT_EQ(0u, m_link->GetHeldRetrieveCount());
        conn->sent.clear();

        std::vector<unsigned int> owned = {1, 2};
        m_link->UpdateP2PStatus(CBrenSID(kHolder), 20005);
        m_link->UpdateFlowsInfo();
        m_link->UpperBlockPushAbort(kFile, 3, 0);
        m_link->RequstFileInfo(kFile, _GUID{});
        m_link->UpperBlocksNotify(kFile, owned, 1);
        struct Row {
            unsigned short type;
            unsigned int destination;
        };
        const Row rows[] = {{CSDPduBase::TYPE_NODE_INFO_UPDATE, kServer},
                            {CSDPduBase::TYPE_NODE_INFO_UPDATE, kServer},
                            {CSDPduBase::TYPE_DATA_PUSH_ABORT, kChannelAllServer},
                            {CSDPduBase::TYPE_FILE_INFO_RQST, kServer},
                            {CSDPduBase::TYPE_DATA_OWNN_NOTIFY, kServer}};
        ASSERT_EQ(5u, conn->sent.size());
        for (size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            CSDPduBase header;
            CRtMessageBlock* block = Block(conn->sent[i]);
            ASSERT_EQ(0, header.CSDPduBase::Decode(*block));
            block->DestroyChained();
            EXPECT_EQ(rows[i].type, header.GetType());
            EXPECT_EQ(CBrenSID(rows[i].destination), header.GetdstID());
            EXPECT_EQ(CBrenSID(kNode), header.GetsrcID());
        }
        CSDNodeInfoUpdate flows;
        ASSERT_TRUE(DecodeAs(conn->sent[1], flows));
        EXPECT_EQ(40u, flows.GetFlowsInfo().size());
        CSDNodeInfoUpdate status;
        ASSERT_TRUE(DecodeAs(conn->sent[0], status));
        EXPECT_EQ(20005, status.GetP2PStatus());
        EXPECT_EQ(CBrenSID(kHolder), status.GetUpdateID());
        // Server traffic is counted by kind.
        EXPECT_GT(m_group->GetFlows().m_svrSend, 0);
        EXPECT_GT(m_group->GetFlows().m_pkgCmd, 0);
        EXPECT_EQ(0, m_group->GetFlows().m_p2pSend);
    });
}

TEST_F(ServerLinkTest, NeverTimesOutAndAnEndBeforeTheJoinFailsIt) {
    OnCaller([this] {
        ConnectionUp();
        AdvanceMs(10L * 240000);
        EXPECT_EQ(0, m_link->IsTimeout());
        m_link->Destory();
        EXPECT_EQ((std::vector<int>{10001}), m_group->authentics);
        EXPECT_EQ(nullptr, m_link->GetCliGroup());
    });
}

// The server link against the project's shared-data server over real sockets.
TEST(ServerLinkLoopbackTest, SurvivesADropAndJoinsAgainWithANewRegulator) {
    TestSDServer server;
    ASSERT_NE(0, server.Address().m_wPort);
    LinkLoopback loop;
    CRtAutoPtr<LinkGroup> group;
    CRtAutoPtr<CSD2Server> link;
    const TransportAddress address = server.Address();
    bool started = false;
    nettest::OnNetwork([&] {
        started = loop.Start(false);
        group = new LinkGroup("conf-9");
        link = new CSD2Server(group.Get());
        // What the client group does on a lost connection, without the ping in between.
        group->onDisconnect = [&] { link->Connect(1, &address); };
        EXPECT_EQ(0, link->Connect(1, &address));
    });
    ASSERT_TRUE(started);
    auto onNetwork = [](const std::function<bool()>& aDone) {
        return threadtest::WaitUntil([&] {
            bool done = false;
            nettest::OnNetwork([&] { done = aDone(); });
            return done;
        });
    };
    ASSERT_TRUE(onNetwork([&] { return group->authentics.size() == 1; }));
    CRtAutoPtr<CSDUserRegulator> first;
    CBrenSID node;
    nettest::OnNetwork([&] {
        EXPECT_EQ(0, group->authentics[0]);
        EXPECT_EQ(server.ServerID(), link->GetNodeID());
        first = link->GetRegulator();
        node = group->GetLocalPortID();
    });
    EXPECT_EQ(std::vector<CBrenSID>{node}, server.Nodes("conf-9"));

    ASSERT_TRUE(server.Drop(node));
    ASSERT_TRUE(onNetwork([&] { return group->authentics.size() == 2; }));
    nettest::OnNetwork([&] {
        EXPECT_EQ(0, group->authentics[1]);
        EXPECT_EQ(1, group->disconnects);
        EXPECT_NE(first.Get(), link->GetRegulator());
        EXPECT_EQ(node, group->GetOldNodeID());
        EXPECT_NE(node, group->GetLocalPortID());
        EXPECT_EQ(link.Get(), group->Member(server.ServerID()));
        EXPECT_EQ(1u, group->GetUserCount());
        node = group->GetLocalPortID();
    });
    EXPECT_TRUE(server.WaitFor([&] { return server.Count(node, 413) == 1; }));

    nettest::OnNetwork([&] {
        group->onDisconnect = nullptr;
        link->Destory();
        link = nullptr;
        first = nullptr;
        group->Destory();
        group = nullptr;
        loop.Stop();
    });
    nettest::OnNetwork([] {});
}

}  // namespace

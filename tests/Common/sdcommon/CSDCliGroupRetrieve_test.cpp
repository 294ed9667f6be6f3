// The client group's fetch side: the retrieve table and its tick walk, the server's pull cap,
// owner-first pulls, time-outs, pull results, the file-wait table and the cancels.
#include <gtest/gtest.h>

#include <algorithm>

#include "Common/sdcommon/CSDCliGroup.h"
#include "Common/sdcommon/pdu/CSDDataInfoNotify.h"
#include "Common/sdcommon/pdu/CSDDataOwnnNotify.h"
#include "Common/sdcommon/pdu/CSDDataPullAbort.h"
#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDDataPullRspn.h"
#include "Common/sdcommon/pdu/CSDDataPullRspnFail.h"
#include "Common/sdcommon/pdu/CSDFileInfoRspn.h"
#include "support/SDCliGroupFakes.h"
#include "util/filemanager/CFileManager.h"

using namespace sdgroupfakes;
using sdfakes::DecodeAs;

namespace {

const CBrenSID kAlice(71), kBob(72);
const CBrenSID kPeerID = NodeID(6);

class CliGroupRetrieveTest : public CliGroupFixture {
protected:
    void SetUp() override {
        CliGroupFixture::SetUp();
        OnCaller([this] {
            Join();
            group->Register(&sink);
            remote = RemoteFile(NodeID(6) | 1);
        });
    }

    // The blocks asked of a member so far, in order.
    static std::vector<unsigned int> Pulled(const sdfakes::RecordingConnection* aConnection) {
        std::vector<unsigned int> ids;
        for (const std::string& bytes : Sent(aConnection, CSDPduBase::TYPE_DATA_PULL_RQST)) {
            CSDDataPullRqst rqst;
            if (DecodeAs(bytes, rqst)) ids.push_back(rqst.GetBlockID());
        }
        return ids;
    }
    static std::vector<std::vector<unsigned int>> Aborts(
        const sdfakes::RecordingConnection* aConnection) {
        std::vector<std::vector<unsigned int>> aborts;
        for (const std::string& bytes : Sent(aConnection, CSDPduBase::TYPE_DATA_PULL_ABORT)) {
            CSDDataPullAbort abort;
            if (DecodeAs(bytes, abort))
                aborts.push_back({abort.GetFileHandle(), abort.GetBlockID(),
                                  static_cast<unsigned int>(abort.IsFileAbort())});
        }
        return aborts;
    }
    // A member answers a pull with the whole block, in pieces of 4096; the file is `remote`
    // unless another is named.
    void Serve(CSDCliUser* aFrom, const CBrenSID& aFromID, unsigned int aBlock,
               const std::string& aBytes, unsigned int aFile = 0) {
        for (unsigned int pos = 0; pos < aBytes.size(); pos += 4096) {
            unsigned int length = std::min<unsigned int>(4096, aBytes.size() - pos);
            CRtMessageBlock piece(length, aBytes.data() + pos, CRtMessageBlock::COPY_DATA, length);
            CSDDataPullRspn rspn(aFromID, group->GetLocalPortID(), aFile ? aFile : remote, aBlock,
                                 aBytes.size(), pos, &piece);
            Feed(aFrom, rspn);
        }
    }
    void Fail(CSDCliUser* aFrom, const CBrenSID& aFromID, unsigned int aBlock, int aResult) {
        Feed(aFrom, CSDDataPullRspnFail(aFromID, group->GetLocalPortID(), remote, aBlock, aResult));
    }
    // The server names a holder of a block; the group makes the peer link.
    CSDCliUser* Redirect(unsigned int aBlock) {
        SDDataAddressItem holder;
        holder.address = TransportAddress("127.0.0.3", 7100, NET_PROTOCOL_TCP);
        holder.nodeID = kPeerID;
        Feed(group->GetServerLink(),
             CSDDataInfoNotify(kServerID, group->GetLocalPortID(), remote, aBlock, 1, &holder));
        return group->FindPeerByAddr(holder.address);
    }
    CClientRetrieveItem* Retrieve(unsigned int aBlock) {
        IFMBlock* block = group->GetFMBlock(remote, aBlock, 0);
        return block ? group->GetRetrieve(block, 0) : nullptr;
    }

    unsigned int remote = 0;
};

// Handed out once the call has returned, without waiting for the tick.
TEST_F(CliGroupRetrieveTest, ACompleteBlockIsHandedOutAfterTheCallWithoutAPull) {
    unsigned int mine = 0;
    std::string bytes = Bytes(9000, 4);
    size_t sent = 0;
    OnCaller([&] {
        mine = NewFile();
        group->ShareBlock(kAlice, mine, 2, bytes.size(), (unsigned char*)&bytes[0],
                          SD_PRIORITY_NORMAL, 0);
        sink.shares.clear();
        sent = server->sent.size();
        group->RetrieveBlock(kBob, mine, 2, SD_PRIORITY_NORMAL);
        EXPECT_TRUE(sink.retrieves.empty());
    });
    OnCaller([&] {
        ASSERT_EQ(1u, sink.retrieves.size());
        EXPECT_EQ(kBob, sink.retrieves[0].user);
        EXPECT_EQ(bytes, sink.retrieves[0].bytes);
        EXPECT_EQ(0u, group->GetRetrieveCount());
        EXPECT_EQ(sent, server->sent.size());
        // Block id 0 fails at once.
        group->RetrieveBlock(kBob, mine, 0, SD_PRIORITY_NORMAL);
        ASSERT_EQ(2u, sink.retrieves.size());
        EXPECT_TRUE(sink.retrieves[1].failed);
    });
}

// A fetch that asks for the next block from inside each confirmation runs without a tick: each
// pull is sent from the call and each finished block handed out once its last piece is in.
TEST_F(CliGroupRetrieveTest, ABlockTheServerHasIsAskedAndHandedOutWithoutATick) {
    std::vector<std::string> blocks = {Bytes(10000, 1), Bytes(7000, 2), Bytes(4096, 3)};
    OnCaller([&] {
        sink.onRetrieve = [&](const Sink::Retrieve& aHeard) {
            if (aHeard.blockID < blocks.size())
                group->RetrieveBlock(kAlice, remote, aHeard.blockID + 1, SD_PRIORITY_NORMAL);
        };
        group->RetrieveBlock(kAlice, remote, 1, SD_PRIORITY_NORMAL);
        EXPECT_EQ(std::vector<unsigned int>{1}, Pulled(server));
        EXPECT_EQ(1, group->GetSvrRequCount(remote)->o);
    });
    for (unsigned int block = 1; block <= blocks.size(); ++block) {
        SCOPED_TRACE(block);
        OnCaller([&] {
            Serve(group->GetServerLink(), kServerID, block, blocks[block - 1]);
            // Not from inside the link's receive path.
            EXPECT_EQ(block - 1, sink.retrieves.size());
        });
        OnCaller([&] {
            ASSERT_EQ(block, sink.retrieves.size());
            EXPECT_EQ(block, sink.retrieves.back().blockID);
            EXPECT_EQ(blocks[block - 1], sink.retrieves.back().bytes);
            EXPECT_EQ(block < blocks.size() ? block + 1 : block, Pulled(server).size());
        });
    }
    OnCaller([&] {
        sink.onRetrieve = nullptr;
        EXPECT_EQ(0u, group->GetRetrieveCount());
        EXPECT_EQ(0, group->GetSvrRequCount(remote)->o);
        EXPECT_EQ((std::vector<unsigned int>{1, 2, 3}), Pulled(server));
    });
}

// The same fetch when the server sends every block on to a peer that holds it: the peer is
// asked once the notice's handling has returned, still without a tick. A notice that names
// nobody leaves the retrieve to the tick, so a server redirecting to nobody is not asked in a
// loop; nor is an urgent one, which only the server serves.
TEST_F(CliGroupRetrieveTest, ARedirectedBlockIsAskedOfTheNamedPeerWithoutATick) {
    std::vector<std::string> blocks = {Bytes(10000, 5), Bytes(6000, 6), Bytes(4096, 7)};
    CSDCliUser* peer = nullptr;
    sdfakes::RecordingConnection* peerConn = nullptr;
    OnCaller([&] {
        sink.onRetrieve = [&](const Sink::Retrieve& aHeard) {
            if (aHeard.blockID < blocks.size())
                group->RetrieveBlock(kAlice, remote, aHeard.blockID + 1, SD_PRIORITY_NORMAL);
        };
        group->RetrieveBlock(kAlice, remote, 1, SD_PRIORITY_NORMAL);
        peer = Redirect(1);
        ASSERT_NE(nullptr, peer);
        peerConn = AcceptPeer(peer, kPeerID);
        // Not from inside the server link's receive path.
        EXPECT_EQ(BLOCK_STATUS_WAITING, Retrieve(1)->GetStatus());
    });
    ASSERT_NE(nullptr, peerConn);
    for (unsigned int block = 1; block <= blocks.size(); ++block) {
        SCOPED_TRACE(block);
        OnCaller([&] {
            ASSERT_NE(nullptr, Retrieve(block));
            EXPECT_EQ(BLOCK_STATUS_ASKING_P2P, Retrieve(block)->GetStatus());
            std::vector<unsigned int> asked;
            for (unsigned int id = 1; id <= block; ++id) asked.push_back(id);
            EXPECT_EQ(asked, Pulled(peerConn));
            Serve(peer, kPeerID, block, blocks[block - 1]);
        });
        OnCaller([&] {
            ASSERT_EQ(block, sink.retrieves.size());
            EXPECT_EQ(blocks[block - 1], sink.retrieves.back().bytes);
            if (block < blocks.size()) {
                EXPECT_EQ(block + 1, Pulled(server).size());
                Redirect(block + 1);
            }
        });
    }
    OnCaller([&] {
        sink.onRetrieve = nullptr;
        EXPECT_EQ(0u, group->GetRetrieveCount());
        EXPECT_EQ((std::vector<unsigned int>{1, 2, 3}), Pulled(server));
        EXPECT_EQ((std::vector<unsigned int>{1, 2, 3}), Pulled(peerConn));

        group->RetrieveBlock(kAlice, remote, 9, SD_PRIORITY_NORMAL);
        Feed(group->GetServerLink(),
             CSDDataInfoNotify(kServerID, group->GetLocalPortID(), remote, 9, 0, nullptr));
        group->RetrieveBlock(kAlice, remote, 10, SD_PRIORITY_HIGHEST);
        Redirect(10);
    });
    OnCaller([&] {
        ASSERT_NE(nullptr, Retrieve(9));
        ASSERT_NE(nullptr, Retrieve(10));
        EXPECT_EQ(BLOCK_STATUS_WAITING, Retrieve(9)->GetStatus());
        EXPECT_EQ(BLOCK_STATUS_WAITING, Retrieve(10)->GetStatus());
        EXPECT_EQ((std::vector<unsigned int>{1, 2, 3, 9, 10}), Pulled(server));
        EXPECT_EQ((std::vector<unsigned int>{1, 2, 3}), Pulled(peerConn));
        GroupTick();
        // The tick asks both again, in the table's order.
        std::vector<unsigned int> pulled = Pulled(server);
        ASSERT_EQ(7u, pulled.size());
        std::sort(pulled.begin() + 5, pulled.end());
        EXPECT_EQ((std::vector<unsigned int>{1, 2, 3, 9, 10, 9, 10}), pulled);
    });
}

TEST_F(CliGroupRetrieveTest, TwoRequestersShareOnePullAndGetTheSameBytes) {
    OnCaller([this] {
        std::string bytes = Bytes(10000, 8);
        group->RetrieveBlock(kAlice, remote, 3, SD_PRIORITY_NORMAL);
        group->RetrieveBlock(kBob, remote, 3, SD_PRIORITY_NORMAL);
        group->RetrieveBlock(kAlice, remote, 3, SD_PRIORITY_NORMAL);
        GroupTick();
        GroupTick();
        EXPECT_EQ(std::vector<unsigned int>{3}, Pulled(server));
        long long before = group->GetFlows().m_svrRecv;
        Serve(group->GetServerLink(), kServerID, 3, bytes);
        EXPECT_EQ(before + 10000, group->GetFlows().m_svrRecv);
        EXPECT_TRUE(sink.retrieves.empty());
        GroupTick();
        ASSERT_EQ(2u, sink.retrieves.size());
        EXPECT_EQ(kBob, sink.retrieves[0].user);
        EXPECT_EQ(kAlice, sink.retrieves[1].user);
        EXPECT_EQ(bytes, sink.retrieves[0].bytes);
        EXPECT_EQ(bytes, sink.retrieves[1].bytes);
        EXPECT_EQ(0u, group->GetRetrieveCount());
    });
}

TEST_F(CliGroupRetrieveTest, AtMostTwoPullsPerFileAndUrgencyClassAreAtTheServer) {
    OnCaller([this] {
        for (unsigned int block = 1; block <= 3; ++block)
            group->RetrieveBlock(kAlice, remote, block, SD_PRIORITY_NORMAL);
        GroupTick();
        EXPECT_EQ(2u, Pulled(server).size());
        EXPECT_EQ(2, group->GetSvrRequCount(remote)->o);
        group->RetrieveBlock(kAlice, remote, 9, SD_PRIORITY_HIGHEST);
        group->RetrieveBlock(kAlice, remote, 10, SD_PRIORITY_HIGHEST);
        group->RetrieveBlock(kAlice, remote, 11, SD_PRIORITY_HIGHEST);
        GroupTick();
        std::vector<unsigned int> pulled = Pulled(server);
        ASSERT_EQ(4u, pulled.size());
        EXPECT_EQ(2, group->GetSvrRequCount(remote)->u);
        // One of the first two fails at the server: the third is asked on the next tick.
        unsigned int first = pulled[0];
        Fail(group->GetServerLink(), kServerID, first, RT_ERROR_NOT_AVAILABLE);
        EXPECT_EQ(1, group->GetSvrRequCount(remote)->o);
        GroupTick();
        pulled = Pulled(server);
        ASSERT_EQ(5u, pulled.size());
        EXPECT_GE(pulled[4], 1u);
        EXPECT_LE(pulled[4], 3u);
        EXPECT_EQ(2, group->GetSvrRequCount(remote)->o);
        EXPECT_EQ(2, group->GetSvrRequCount(remote)->u);
    });
}

TEST_F(CliGroupRetrieveTest, BecomingUrgentAtTheServerMovesItsCountToTheUrgentClass) {
    OnCaller([this] {
        group->RetrieveBlock(kAlice, remote, 4, SD_PRIORITY_NORMAL);
        GroupTick();
        EXPECT_EQ(1, group->GetSvrRequCount(remote)->o);
        group->RetrieveBlock(kBob, remote, 4, SD_PRIORITY_HIGHEST);
        EXPECT_EQ(0, group->GetSvrRequCount(remote)->o);
        EXPECT_EQ(1, group->GetSvrRequCount(remote)->u);
        EXPECT_EQ(SD_PRIORITY_HIGHEST, Retrieve(4)->GetPriority());
    });
}

// A redirect makes the holder the block's owner: a non-urgent pull goes there, held until the
// peer link is up; once urgent, it is taken back and asked of the server.
TEST_F(CliGroupRetrieveTest, APullGoesToTheOwnerFirstAndToTheServerWhenUrgent) {
    OnCaller([this] {
        group->RetrieveBlock(kAlice, remote, 5, SD_PRIORITY_NORMAL);
        GroupTick();
        CSDCliUser* peer = Redirect(5);
        ASSERT_NE(nullptr, peer);
        EXPECT_EQ(BLOCK_STATUS_WAITING, Retrieve(5)->GetStatus());
        EXPECT_EQ(0, group->GetSvrRequCount(remote)->o);
        GroupTick();
        EXPECT_EQ(BLOCK_STATUS_ASKING_P2P, Retrieve(5)->GetStatus());
        EXPECT_EQ(std::vector<unsigned int>{5}, Pulled(server));
        sdfakes::RecordingConnection* peerConn = AcceptPeer(peer, kPeerID);
        EXPECT_EQ(std::vector<unsigned int>{5}, Pulled(peerConn));

        group->RetrieveBlock(kBob, remote, 5, SD_PRIORITY_HIGHEST);
        GroupTick();
        EXPECT_EQ((std::vector<std::vector<unsigned int>>{{remote, 5, 0}}), Aborts(peerConn));
        EXPECT_EQ(BLOCK_STATUS_WAITING, Retrieve(5)->GetStatus());
        GroupTick();
        EXPECT_EQ((std::vector<unsigned int>{5, 5}), Pulled(server));
        EXPECT_EQ(BLOCK_STATUS_ASKING, Retrieve(5)->GetStatus());
    });
}

// A pull that runs over its limit is taken back with an abort and asked again.
TEST_F(CliGroupRetrieveTest, APullRunningOverItsLimitIsAbortedAndAskedAgain) {
    const struct {
        SDDataPriority priority;
        long limit;
    } cases[] = {{SD_PRIORITY_HIGHEST, 32768}, {SD_PRIORITY_NORMAL, 98304}};
    unsigned int block = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        ++block;
        OnCaller([&] {
            server->sent.clear();
            group->RetrieveBlock(kAlice, remote, block, c.priority);
            GroupTick();
            ASSERT_EQ(1u, Pulled(server).size());
        });
        AdvanceMs(c.limit);
        OnCaller([&] {
            GroupTick();
            EXPECT_TRUE(Aborts(server).empty());
        });
        AdvanceMs(1);
        OnCaller([&] {
            GroupTick();
            EXPECT_EQ((std::vector<std::vector<unsigned int>>{{remote, block, 0}}), Aborts(server));
            GroupTick();
            EXPECT_EQ(2u, Pulled(server).size());
            group->CancelRetrieve(kAlice, remote, block, 0);
        });
    }
}

TEST_F(CliGroupRetrieveTest, PullResultsDecideWhatTheRetrieveDoesNext) {
    OnCaller([this] {
        // The server does not have the file: the retrieve ends and its requesters are told.
        group->RetrieveBlock(kAlice, remote, 6, SD_PRIORITY_NORMAL);
        GroupTick();
        Fail(group->GetServerLink(), kServerID, 6, RT_ERROR_NOT_FOUND);
        EXPECT_EQ(nullptr, Retrieve(6));
        ASSERT_EQ(1u, sink.retrieves.size());
        EXPECT_TRUE(sink.retrieves[0].failed);
        EXPECT_EQ(0, group->GetSvrRequCount(remote)->o);

        // A peer that lost it is one holder less; the next tick asks the server.
        group->RetrieveBlock(kAlice, remote, 7, SD_PRIORITY_NORMAL);
        GroupTick();
        CSDCliUser* peer = Redirect(7);
        AcceptPeer(peer, kPeerID);
        GroupTick();
        ASSERT_EQ(BLOCK_STATUS_ASKING_P2P, Retrieve(7)->GetStatus());
        Fail(peer, kPeerID, 7, RT_ERROR_NOT_FOUND);
        ASSERT_NE(nullptr, Retrieve(7));
        EXPECT_EQ(BLOCK_STATUS_WAITING, Retrieve(7)->GetStatus());
        EXPECT_FALSE(group->GetFMBlock(remote, 7, 0)->HasOwner());
        GroupTick();
        EXPECT_EQ(BLOCK_STATUS_ASKING, Retrieve(7)->GetStatus());

        // A block from a peer: the server learns this client holds it now.
        group->RetrieveBlock(kAlice, remote, 8, SD_PRIORITY_NORMAL);
        GroupTick();
        Redirect(8);
        GroupTick();
        std::string bytes = Bytes(5000, 2);
        long long before = group->GetFlows().m_p2pRecv;
        Serve(peer, kPeerID, 8, bytes);
        EXPECT_EQ(before + 5000, group->GetFlows().m_p2pRecv);
        auto notices = Sent(server, CSDPduBase::TYPE_DATA_OWNN_NOTIFY);
        ASSERT_FALSE(notices.empty());
        CSDDataOwnnNotify notice;
        ASSERT_TRUE(DecodeAs(notices.back(), notice));
        unsigned int id = 0;
        notice.GetBlockID(0, id);
        EXPECT_EQ(8u, id);
        EXPECT_EQ(1, notice.HasBlock());
        GroupTick();
        EXPECT_EQ(bytes, sink.retrieves.back().bytes);
    });
}

// Only the member asked speaks for a pull: a late failure of another, or pieces it sends,
// leave the retrieve and the block alone.
TEST_F(CliGroupRetrieveTest, AnswersFromAMemberNotAskedAreIgnored) {
    OnCaller([this] {
        group->RetrieveBlock(kAlice, remote, 9, SD_PRIORITY_NORMAL);
        GroupTick();
        CSDCliUser* peer = Peer(kPeerID);  // a peer link, asked nothing for block 9
        AcceptPeer(peer, kPeerID);
        ASSERT_EQ(BLOCK_STATUS_ASKING, Retrieve(9)->GetStatus());
        Fail(peer, kPeerID, 9, RT_ERROR_FAILURE);
        EXPECT_EQ(BLOCK_STATUS_ASKING, Retrieve(9)->GetStatus());
        Serve(peer, kPeerID, 9, Bytes(3000, 1));
        EXPECT_EQ(0u, group->GetFMBlock(remote, 9, 0)->GetBlockPos());
        EXPECT_EQ(1, group->GetSvrRequCount(remote)->o);
        std::string bytes = Bytes(3000, 6);
        Serve(group->GetServerLink(), kServerID, 9, bytes);
        GroupTick();
        ASSERT_EQ(1u, sink.retrieves.size());
        EXPECT_EQ(bytes, sink.retrieves[0].bytes);
    });
}

// Every retrieve asked before its file's record is asked again when the record comes, in the
// order asked; none is dropped for another of the same file or of another file.
TEST_F(CliGroupRetrieveTest, EveryRetrieveWaitingForAFileRecordIsAskedInTheOrderAsked) {
    OnCaller([this] {
        const unsigned int unknown = NodeID(7) | 1, other = NodeID(7) | 2;
        group->RetrieveBlock(kAlice, unknown, 5, SD_PRIORITY_NORMAL);
        group->RetrieveBlock(kBob, other, 2, SD_PRIORITY_NORMAL);
        group->RetrieveBlock(kAlice, unknown, 3, SD_PRIORITY_NORMAL);
        group->RetrieveBlock(kBob, unknown, 5, SD_PRIORITY_NORMAL);
        group->RetrieveBlock(kAlice, unknown, 5, SD_PRIORITY_NORMAL);  // asked again: one wait
        EXPECT_EQ(0u, group->GetRetrieveCount());
        EXPECT_EQ(4u, group->GetWaitingRetrieveCount());
        EXPECT_TRUE(sink.retrieves.empty());

        RemoteFile(unknown);
        EXPECT_EQ(2u, group->GetRetrieveCount());
        EXPECT_EQ(1u, group->GetWaitingRetrieveCount());
        // Block 5 first, as it was asked first; the server is asked for both at once.
        EXPECT_EQ((std::vector<unsigned int>{5, 3}), Pulled(server));
        Serve(group->GetServerLink(), kServerID, 5, Bytes(5000, 5), unknown);
        GroupTick();
        ASSERT_EQ(2u, sink.retrieves.size());
        EXPECT_EQ(kAlice, sink.retrieves[0].user);
        EXPECT_EQ(kBob, sink.retrieves[1].user);
        Serve(group->GetServerLink(), kServerID, 3, Bytes(3000, 3), unknown);
        GroupTick();
        ASSERT_EQ(3u, sink.retrieves.size());
        EXPECT_EQ((std::vector<unsigned int>{5, 5, 3}),
                  (std::vector<unsigned int>{sink.retrieves[0].blockID, sink.retrieves[1].blockID,
                                             sink.retrieves[2].blockID}));
        for (const auto& heard : sink.retrieves) EXPECT_FALSE(heard.failed);

        RemoteFile(other, 64, 1);
        EXPECT_EQ(0u, group->GetWaitingRetrieveCount());
        EXPECT_EQ((std::vector<unsigned int>{5, 3, 2}), Pulled(server));
        // A block the cache cannot make for a known file fails at once instead of waiting.
        unsigned int late = RemoteFile(NodeID(7) | 3, 8, 10);
        group->RetrieveBlock(kBob, late, 5, SD_PRIORITY_NORMAL);
        ASSERT_EQ(4u, sink.retrieves.size());
        EXPECT_TRUE(sink.retrieves[3].failed);
    });
}

// A record that cannot come fails whoever waits for it: the server does not know the file, or
// it has not come in the longest time a pull may take. A cancel ends the wait without a word.
TEST_F(CliGroupRetrieveTest, RetrievesWaitingForARecordThatCannotComeAreToldItFailed) {
    const unsigned int refused = NodeID(7) | 4, silent = NodeID(7) | 5, cancelled = NodeID(7) | 6;
    OnCaller([&] {
        group->RetrieveBlock(kAlice, refused, 1, SD_PRIORITY_NORMAL);
        group->RetrieveBlock(kBob, refused, 2, SD_PRIORITY_NORMAL);
        group->RetrieveBlock(kAlice, cancelled, 1, SD_PRIORITY_NORMAL);
        group->RetrieveBlock(kAlice, cancelled, 2, SD_PRIORITY_NORMAL);
        group->CancelRetrieve(kAlice, cancelled, 2, 0);
        group->CancelRetrieve(kAlice, cancelled, 0);
        Feed(group->GetServerLink(), CSDFileInfoRspn(kServerID, group->GetLocalPortID(), refused,
                                                     _GUID(), RT_ERROR_NOT_FOUND));
        ASSERT_EQ(2u, sink.retrieves.size());
        EXPECT_EQ(kAlice, sink.retrieves[0].user);
        EXPECT_EQ(1u, sink.retrieves[0].blockID);
        EXPECT_EQ(kBob, sink.retrieves[1].user);
        EXPECT_EQ(2u, sink.retrieves[1].blockID);
        for (const auto& heard : sink.retrieves) EXPECT_TRUE(heard.failed);
        EXPECT_EQ(0u, group->GetWaitingRetrieveCount());
        group->RetrieveBlock(kAlice, silent, 7, SD_PRIORITY_NORMAL);
    });
    AdvanceMs(CClientRetrieveItem::cmax_pull_ms);
    OnCaller([&] {
        GroupTick();
        EXPECT_EQ(2u, sink.retrieves.size());
    });
    AdvanceMs(1);
    OnCaller([&] {
        GroupTick();
        ASSERT_EQ(3u, sink.retrieves.size());
        EXPECT_EQ(7u, sink.retrieves[2].blockID);
        EXPECT_TRUE(sink.retrieves[2].failed);
        // Nothing comes back when the records arrive after all.
        RemoteFile(cancelled);
        RemoteFile(silent);
        EXPECT_EQ(0u, group->GetRetrieveCount());
        GroupTick();
        EXPECT_EQ(3u, sink.retrieves.size());
    });
}

TEST_F(CliGroupRetrieveTest, CancellingABlockOrAFileEndsItsPullsAndTellsTheServer) {
    OnCaller([this] {
        group->RetrieveBlock(kAlice, remote, 5, SD_PRIORITY_NORMAL);
        group->RetrieveBlock(kBob, remote, 5, SD_PRIORITY_NORMAL);
        GroupTick();
        CSDCliUser* peer = Redirect(5);
        sdfakes::RecordingConnection* peerConn = AcceptPeer(peer, kPeerID);
        GroupTick();
        group->CancelRetrieve(kAlice, remote, 5, 0);
        EXPECT_EQ((std::vector<std::vector<unsigned int>>{{remote, 5, 0}}), Aborts(peerConn));
        EXPECT_EQ(nullptr, Retrieve(5));

        // A complete block dropped from the cache: the server hears this client lost it.
        Serve(group->GetServerLink(), kServerID, 6, Bytes(100, 1));  // refused: not asked
        group->RetrieveBlock(kAlice, remote, 6, SD_PRIORITY_NORMAL);
        GroupTick();
        Serve(group->GetServerLink(), kServerID, 6, Bytes(100, 1));
        GroupTick();
        group->CancelRetrieve(kAlice, remote, 6, 1);
        auto notices = Sent(server, CSDPduBase::TYPE_DATA_OWNN_NOTIFY);
        ASSERT_FALSE(notices.empty());
        CSDDataOwnnNotify notice;
        ASSERT_TRUE(DecodeAs(notices.back(), notice));
        EXPECT_EQ(0, notice.HasBlock());
        EXPECT_EQ(nullptr, group->GetFMBlock(remote, 6, 0));

        // The whole file, two pulls at the server: one abort for the file.
        group->RetrieveBlock(kAlice, remote, 1, SD_PRIORITY_NORMAL);
        group->RetrieveBlock(kAlice, remote, 2, SD_PRIORITY_NORMAL);
        GroupTick();
        size_t retrievesHeard = sink.retrieves.size();
        group->CancelRetrieve(kAlice, remote, 1);
        auto aborts = Aborts(server);
        ASSERT_FALSE(aborts.empty());
        EXPECT_EQ((std::vector<unsigned int>{remote, 0, 1}), aborts.back());
        EXPECT_EQ(0u, group->GetRetrieveCount());
        EXPECT_EQ(nullptr, group->GetFMFile(remote));
        EXPECT_EQ(nullptr, group->GetSvrRequCount(remote));
        EXPECT_EQ(retrievesHeard, sink.retrieves.size());
    });
}

// The conference may ask for more, or cancel, from inside a confirmation: the walk skips what
// left the table and meets what was added on the next tick.
TEST_F(CliGroupRetrieveTest, TheTickWalkSurvivesRetrievesAddedAndDroppedFromTheSink) {
    OnCaller([this] {
        unsigned int mine = NewFile();
        std::string bytes = Bytes(2000, 3);
        for (unsigned int block = 1; block <= 6; ++block) {
            group->ShareBlock(kAlice, mine, block, bytes.size(), (unsigned char*)&bytes[0],
                              SD_PRIORITY_NORMAL, 0);
            group->RetrieveBlock(kAlice, mine, block, SD_PRIORITY_NORMAL);
        }
        unsigned int firstBlock = 0;
        sink.onRetrieve = [&](const Sink::Retrieve& aHeard) {
            if (firstBlock) return;
            firstBlock = aHeard.blockID;
            // Asked again by another session, the others cancelled, three new ones.
            group->RetrieveBlock(kBob, mine, aHeard.blockID, SD_PRIORITY_NORMAL);
            for (unsigned int block = 1; block <= 6; ++block)
                if (block != aHeard.blockID) group->CancelRetrieve(kAlice, mine, block, 0);
            for (unsigned int block = 30; block < 33; ++block)
                group->RetrieveBlock(kAlice, remote, block, SD_PRIORITY_NORMAL);
        };
        GroupTick();
        ASSERT_EQ(2u, sink.retrieves.size());
        EXPECT_EQ(kAlice, sink.retrieves[0].user);
        EXPECT_EQ(kBob, sink.retrieves[1].user);
        EXPECT_EQ(firstBlock, sink.retrieves[1].blockID);
        EXPECT_EQ(bytes, sink.retrieves[1].bytes);
        EXPECT_EQ(3u, group->GetRetrieveCount());
        GroupTick();
        EXPECT_EQ(2u, Pulled(server).size());
        EXPECT_EQ(2u, sink.retrieves.size());

        // The retrieve being confirmed is itself cancelled from inside its confirmation.
        for (unsigned int block = 10; block <= 13; ++block) {
            group->ShareBlock(kAlice, mine, block, bytes.size(), (unsigned char*)&bytes[0],
                              SD_PRIORITY_NORMAL, 0);
            group->RetrieveBlock(kAlice, mine, block, SD_PRIORITY_NORMAL);
        }
        sink.onRetrieve = [&](const Sink::Retrieve&) {
            for (unsigned int block = 10; block <= 13; ++block)
                group->CancelRetrieve(kAlice, mine, block, 0);
        };
        GroupTick();
        EXPECT_EQ(3u, sink.retrieves.size());
        EXPECT_EQ(3u, group->GetRetrieveCount());
    });
}

// A session that asks again for the block it is handed, every time: each tick hands it out
// once more, and no confirmation runs for ever.
TEST_F(CliGroupRetrieveTest, ASessionThatAlwaysAsksAgainIsServedOncePerTick) {
    OnCaller([this] {
        unsigned int mine = NewFile();
        std::string bytes = Bytes(2000, 5);
        group->ShareBlock(kAlice, mine, 1, bytes.size(), (unsigned char*)&bytes[0],
                          SD_PRIORITY_NORMAL, 0);
        sink.onRetrieve = [&](const Sink::Retrieve& aHeard) {
            group->RetrieveBlock(aHeard.user, mine, aHeard.blockID, SD_PRIORITY_NORMAL);
        };
        group->RetrieveBlock(kAlice, mine, 1, SD_PRIORITY_NORMAL);
        GroupTick();
        const size_t afterOne = sink.retrieves.size();
        EXPECT_GE(afterOne, 1u);
        EXPECT_LE(afterOne, 2u);
        GroupTick();
        EXPECT_EQ(afterOne + 1, sink.retrieves.size());
        EXPECT_EQ(bytes, sink.retrieves.back().bytes);
        EXPECT_EQ(1u, group->GetRetrieveCount());
        sink.onRetrieve = nullptr;
    });
}

// A file larger than the cache's memory ceiling, fetched block by block: what the cache keeps
// in memory stays bounded, since nothing of the group holds a block once it is handed out.
TEST_F(CliGroupRetrieveTest, FetchingAFileLargerThanTheCacheCeilingKeepsMemoryBounded) {
    const unsigned int kBlockLength = 1024 * 1024;
    unsigned int ceiling = 0;
    OnCaller([&] {
        ceiling = CFileManager::Instance()->GetMemoMax();
        remote = RemoteFile(NodeID(6) | 2, 0);
    });
    ASSERT_GT(ceiling, 0u);
    const unsigned int blocks = 2 * ceiling / kBlockLength + 16;
    unsigned int peak = 0;
    std::string bytes = Bytes(kBlockLength, 1);
    for (unsigned int block = 1; block <= blocks; ++block) {
        OnCaller([&] {
            group->RetrieveBlock(kAlice, remote, block, SD_PRIORITY_HIGHEST);
            GroupTick();
            Serve(group->GetServerLink(), kServerID, block, bytes);
            GroupTick();
            ASSERT_EQ(block, sink.retrieves.size());
            EXPECT_EQ(kBlockLength, sink.retrieves.back().bytes.size());
            sink.retrieves.back().bytes.clear();
            peak = std::max(peak, CFileManager::Instance()->GetMemoCount());
        });
        // Each block sits a minute before the next; the cache's sweep runs meanwhile.
        if (block % 8 == 0) Tick();
    }
    EXPECT_LE(peak, 2 * ceiling + 8 * kBlockLength);
    OnCaller([&] { EXPECT_EQ(0u, group->GetRetrieveCount()); });
}

}  // namespace

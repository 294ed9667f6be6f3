// The client group's share side: file handles, file records to the server, blocks announced
// or pushed one at a time in pieces, the push queue's order, cancels and their aborts.
#include <gtest/gtest.h>

#include <cstring>

#include "Common/sdcommon/CSDCliGroup.h"
#include "Common/sdcommon/pdu/CSDDataOwnnNotify.h"
#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDDataPush.h"
#include "Common/sdcommon/pdu/CSDDataPushAbort.h"
#include "Common/sdcommon/pdu/CSDDataPushConfirm.h"
#include "Common/sdcommon/pdu/CSDFileInfoRqst.h"
#include "Common/sdcommon/pdu/CSDFileInfoUpdate.h"
#include "support/SDCliGroupFakes.h"
#include "util/filemanager/FMFileID.h"

using namespace sdgroupfakes;
using sdfakes::DecodeAs;

namespace {

// Passed as the requester with each share made through Share; the sink's report carries it back as
// user, which is how a result finds whoever asked.
const CBrenSID kSession(77);

// The group is joined before each test, so a share that needs the server can be sent during the
// call itself. The sink is registered after the join and hears share results in sink.shares.
class CliGroupShareTest : public CliGroupFixture {
protected:
    void SetUp() override {
        CliGroupFixture::SetUp();
        OnCaller([this] {
            Join();
            group->Register(&sink);
        });
    }
    // With aToServer 0 the block is only announced and completes during the call; with 1 its bytes
    // are pushed and the result waits for Confirm. The return value therefore says only whether
    // the share was taken, not how it ended.
    int Share(unsigned int aFile, unsigned int aBlock, const std::string& aBytes, int aToServer) {
        return group->ShareBlock(kSession, aFile, aBlock, aBytes.size(),
                                 (unsigned char*)aBytes.data(), SD_PRIORITY_NORMAL, aToServer);
    }
    // The blocks pushed so far, in order, one entry per piece: block id, position, length.
    std::vector<std::vector<unsigned int>> Pushes() {
        std::vector<std::vector<unsigned int>> pieces;
        // This reads what the server connection has recorded since it was last cleared, so a test
        // that compares the complete list must clear server->sent first if earlier blocks went
        // out.
        for (const std::string& bytes : Sent(server, CSDPduBase::TYPE_DATA_PUSH)) {
            CSDDataPush push;
            if (DecodeAs(bytes, push))
                pieces.push_back({push.GetBlockID(), push.GetDataPos(), push.GetDataLen()});
        }
        return pieces;
    }
    // Plays the server's answer to a push, addressed to the id the group has now. The result is
    // handed on to the sink unchanged, so a code such as 10001 fails the share while still ending
    // the push.
    void Confirm(unsigned int aFile, unsigned int aBlock, int aResult = RT_OK) {
        CSDDataPushConfirm confirm(kServerID, group->GetLocalPortID(), aFile, aBlock, aResult);
        Feed(group->GetServerLink(), confirm);
    }
};

TEST_F(CliGroupShareTest, HandlesRunThroughTheSequenceSkip255AndEndWhenAllAreUsed) {
    OnCaller([this] {
        unsigned int node = static_cast<unsigned int>(kSelfID.GetNodeId());
        std::vector<unsigned int> handles;
        // A handle is the node id plus a sequence number. The count starts at 1, so i = 0 gives
        // node + 1 and i = 253 gives node + 254; the next number would be 255, which is passed
        // over, and i = 254 wraps round to node + 0.
        for (int i = 0; i < 255; ++i) handles.push_back(NewFile(4));
        EXPECT_EQ(node + 1, handles[0]);
        EXPECT_EQ(node + 254, handles[253]);
        EXPECT_EQ(node, handles[254]);
        // Every sequence number in use: no handle, no file, nothing sent.
        size_t sent = server->sent.size();
        EXPECT_EQ(0u, NewFile(4));
        EXPECT_EQ(sent, server->sent.size());
        // A freed handle is the next one handed out.
        group->CancelShare(node + 3);
        EXPECT_EQ(node + 3, NewFile(4));
    });
}

TEST_F(CliGroupShareTest, ANewFileIsEnteredAndAnnouncedWithItsKeepMode) {
    const struct {
        unsigned int mode;
        unsigned int flag;
    } cases[] = {{0, tagFileInfo::FFLAG_TEMPORARY},
                 {1, tagFileInfo::FFLAG_PERMANENT},
                 {7, tagFileInfo::FFLAG_DATED}};
    for (const auto& c : cases) {
        OnCaller([&] {
            // InitGroup runs again on the joined group, so the keep mode changes in place: 0 gives
            // a temporary file, 1 a permanent one and 7 a dated one.
            CSDGroupInfo info = GroupInfo(c.mode);
            group->InitGroup(info);
            // Updates from earlier cases are still recorded, so the check is for one more than
            // before and decodes the last one.
            size_t before = Sent(server, CSDPduBase::TYPE_FILE_INFO_UPDATE).size();
            unsigned int handle = group->GetNewFileID(CRtString("a.pdf"), 1, 3);
            auto updates = Sent(server, CSDPduBase::TYPE_FILE_INFO_UPDATE);
            ASSERT_EQ(before + 1, updates.size());
            CSDFileInfoUpdate update;
            ASSERT_TRUE(DecodeAs(updates.back(), update));
            ASSERT_EQ(1u, update.GetFileInfos().size());
            EXPECT_EQ(c.flag, update.GetFileInfos()[0].flag);
            EXPECT_EQ(handle, update.GetFileInfos()[0].fileHandle);
            ASSERT_NE(nullptr, group->GetFMFile(handle));
            // The announced identifier must be the one the group stored for the handle, byte for
            // byte; other nodes can name the file only by it.
            EXPECT_EQ(0, memcmp(&update.GetFileInfos()[0].fileID, &group->GetFMFileID(handle),
                                sizeof(_GUID)));
        });
    }
}

TEST_F(CliGroupShareTest, AFileOfAnotherNodeIsNamedByItsIdentifier) {
    OnCaller([this] {
        unsigned int mine = NewFile();
        _GUID known = group->GetFMFileID(mine);
        size_t sent = server->sent.size();
        // An identifier the group already knows is answered from its own records, without asking
        // the server.
        EXPECT_EQ(mine, group->GetFileID4FM(known));
        EXPECT_EQ(sent, server->sent.size());

        _GUID unknown;
        CoCreateFMFileID(unknown);
        // For an unknown identifier the group still returns a usable handle at once, and sends the
        // server a request that pairs this handle with the identifier.
        unsigned int handle = group->GetFileID4FM(unknown);
        EXPECT_NE(0u, handle);
        auto requests = Sent(server, CSDPduBase::TYPE_FILE_INFO_RQST);
        ASSERT_EQ(1u, requests.size());
        CSDFileInfoRqst rqst;
        ASSERT_TRUE(DecodeAs(requests[0], rqst));
        EXPECT_EQ(handle, rqst.GetFileHandle());
        EXPECT_EQ(0, memcmp(&unknown, &rqst.GetFileID(), sizeof(_GUID)));

        // The empty identifier names no file, so it gets handle 0 and no new entry.
        EXPECT_EQ(0u, group->GetFileID4FM(FMFileID_None));

        // Entered under another group's handle and identifier.
        group->SnapshotFile(0x0A000101, unknown);
        // The snapshot's handle now wins over the one given out for the same identifier a few
        // lines earlier.
        EXPECT_EQ(0x0A000101u, group->GetFileID4FM(unknown));
    });
}

TEST_F(CliGroupShareTest, AnAnnouncedBlockIsConfirmedAtOnceAndTooLongABlockIsRefused) {
    OnCaller([this] {
        unsigned int file = NewFile();
        std::string bytes = Bytes(5000, 3);
        // An announced block has nothing to wait for: the server gets a notice naming block 2, and
        // the sink hears RT_OK before ShareBlock returns.
        EXPECT_EQ(RT_OK, Share(file, 2, bytes, 0));
        ASSERT_EQ(1u, sink.shares.size());
        EXPECT_EQ(kSession, sink.shares[0].user);
        EXPECT_EQ(RT_OK, sink.shares[0].result);
        auto notices = Sent(server, CSDPduBase::TYPE_DATA_OWNN_NOTIFY);
        ASSERT_EQ(1u, notices.size());
        CSDDataOwnnNotify notice;
        ASSERT_TRUE(DecodeAs(notices[0], notice));
        unsigned int id = 0;
        EXPECT_EQ(1, notice.HasBlock());
        ASSERT_EQ(RT_OK, notice.GetBlockID(0, id));
        EXPECT_EQ(2u, id);
        EXPECT_TRUE(Pushes().empty());

        // The length limit is exclusive: 33554432 bytes (32 times 1024 times 1024) is refused,
        // while one byte less is accepted under the same block number.
        std::string huge(33554432, 'x');
        EXPECT_EQ(RT_ERROR_INVALID_ARG,
                  group->ShareBlock(kSession, file, 3, huge.size(), (unsigned char*)huge.data(),
                                    SD_PRIORITY_NORMAL, 0));
        EXPECT_EQ(RT_OK, group->ShareBlock(kSession, file, 3, huge.size() - 1,
                                           (unsigned char*)huge.data(), SD_PRIORITY_NORMAL, 0));
        // A handle the group has no file for fails through the return value alone. The sink's
        // count of two comes from block 2 and the accepted block 3; neither refused call added a
        // report.
        EXPECT_EQ(RT_ERROR_FAILURE, Share(0x12345, 1, bytes, 0));
        EXPECT_EQ(2u, sink.shares.size());
    });
}

TEST_F(CliGroupShareTest, APushIsCutIntoPiecesOfAtMost6144AtTheEnd) {
    // A piece is 4096 bytes while more than 6144 remain, and the rest then goes as one piece. For
    // 10000 bytes, 5904 remain after the first cut and go whole; for 20000, 7712 remain after
    // three cuts, so a fourth is made and 3616 are left. This avoids a tiny last piece: 6145
    // becomes 4096 and 2049.
    const struct {
        unsigned int length;
        std::vector<std::vector<unsigned int>> pieces;
    } cases[] = {
        {10000, {{1, 0, 4096}, {1, 4096, 5904}}},
        {6144, {{1, 0, 6144}}},
        {6145, {{1, 0, 4096}, {1, 4096, 2049}}},
        {20000,
         {{1, 0, 4096}, {1, 4096, 4096}, {1, 8192, 4096}, {1, 12288, 4096}, {1, 16384, 3616}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        OnCaller([&] {
            // Pushes must see this case's pieces alone, so the record is emptied before each
            // length.
            server->sent.clear();
            unsigned int file = NewFile();
            std::string bytes = Bytes(c.length, 5);
            EXPECT_EQ(RT_OK, Share(file, 1, bytes, 1));
            EXPECT_EQ(c.pieces, Pushes());
            std::string joined;
            for (const std::string& raw : Sent(server, CSDPduBase::TYPE_DATA_PUSH)) {
                CSDDataPush push;
                ASSERT_TRUE(DecodeAs(raw, push));
                // The length is given explicitly because the block's bytes may contain zeros, at
                // which a plain C string would stop.
                joined += std::string(push.GetData()->FlattenChained().c_str(), push.GetDataLen());
            }
            EXPECT_EQ(bytes, joined);
            EXPECT_TRUE(sink.shares.empty());
            // Besides producing the awaited report, the confirmation frees the sending slot;
            // without it the next case's block would wait in the queue and push nothing.
            Confirm(file, 1);
            ASSERT_EQ(1u, sink.shares.size());
            sink.shares.clear();
        });
    }
}

// One block is in flight at a time; the queue moves on each confirmation, in the order of the
// shares, changed only by ShareBlockFirst.
TEST_F(CliGroupShareTest, BlocksGoOutOneAtATimeInOrderAndShareBlockFirstJumpsTheQueue) {
    OnCaller([this] {
        unsigned int file = NewFile();
        std::string bytes = Bytes(100, 9);
        // Block 1 goes out at once because nothing is in flight; 2, 3 and 4 queue behind it.
        for (unsigned int block = 1; block <= 4; ++block) Share(file, block, bytes, 1);
        auto blocksPushed = [this] {
            std::vector<unsigned int> ids;
            for (auto& piece : Pushes()) ids.push_back(piece[0]);
            return ids;
        };
        EXPECT_EQ(std::vector<unsigned int>{1}, blocksPushed());
        // The block in flight is left alone, and the waiting order changes from 2, 3, 4 to 4, 2,
        // 3.
        group->ShareBlockFirst(file, 4);
        // A confirmation for a block not in flight changes nothing.
        Confirm(file, 2);
        EXPECT_EQ(std::vector<unsigned int>{1}, blocksPushed());
        EXPECT_TRUE(sink.shares.empty());
        Confirm(file, 1);
        EXPECT_EQ((std::vector<unsigned int>{1, 4}), blocksPushed());
        // A failed confirmation ends the block just as a good one does: the sink gets 10001 for
        // block 4 and block 2 starts. Were it ignored, the queue would stop here.
        Confirm(file, 4, 10001);
        Confirm(file, 2);
        Confirm(file, 3);
        EXPECT_EQ((std::vector<unsigned int>{1, 4, 2, 3}), blocksPushed());
        ASSERT_EQ(4u, sink.shares.size());
        EXPECT_EQ(4u, sink.shares[1].blockID);
        EXPECT_EQ(10001, sink.shares[1].result);
        EXPECT_EQ(0, group->IsSending());
    });
}

TEST_F(CliGroupShareTest, CancellingTheBlockInFlightAbortsItAndStartsTheNext) {
    OnCaller([this] {
        unsigned int file = NewFile(), other = NewFile();
        std::string bytes = Bytes(100, 9);
        Share(file, 1, bytes, 1);
        Share(file, 2, bytes, 1);
        Share(file, 3, bytes, 1);
        // Block 1 of the first file is now in flight, and waiting behind it are its blocks 2 and
        // 3, then block 1 of the other file.
        Share(other, 1, bytes, 1);

        group->CancelShare(file, 2);  // waiting: taken out, no abort
        EXPECT_TRUE(Sent(server, CSDPduBase::TYPE_DATA_PUSH_ABORT).empty());
        group->CancelShare(file, 1);  // in flight: aborted, the next starts
        auto aborts = Sent(server, CSDPduBase::TYPE_DATA_PUSH_ABORT);
        ASSERT_EQ(1u, aborts.size());
        CSDDataPushAbort abort;
        ASSERT_TRUE(DecodeAs(aborts[0], abort));
        EXPECT_EQ(1u, abort.GetBlockID());
        EXPECT_EQ(0, abort.IsFileAbort());
        // Block 2 was taken out earlier, so the next to start is block 3.
        EXPECT_EQ(3u, group->GetSendingBlock().blockID);
        // Cancelling also removes the block from the file's store; the last argument 0 asks for an
        // existing block without making one.
        EXPECT_EQ(nullptr, group->GetFMBlock(file, 1, 0));

        // The whole file: its blocks leave the queue, one abort names the file.
        group->CancelShare(file);
        aborts = Sent(server, CSDPduBase::TYPE_DATA_PUSH_ABORT);
        ASSERT_EQ(2u, aborts.size());
        ASSERT_TRUE(DecodeAs(aborts[1], abort));
        // An abort for a whole file carries block id 0 and sets the file flag, which tells it
        // apart from the abort of a single block above.
        EXPECT_EQ(0u, abort.GetBlockID());
        EXPECT_EQ(1, abort.IsFileAbort());
        // Block 3 was in flight for the cancelled file, so its removal frees the slot and the
        // other file's block starts, leaving nothing waiting.
        EXPECT_EQ(other, group->GetSendingBlock().fileHandle);
        EXPECT_EQ(0u, group->GetWaitingBlockCount());
        EXPECT_EQ(nullptr, group->GetFMFile(file));
        EXPECT_TRUE(sink.shares.empty());
    });
}

TEST_F(CliGroupShareTest, AServerPullOfAWaitingBlockTakesItOutOfTheQueueAPeersDoesNot) {
    OnCaller([this] {
        unsigned int file = NewFile();
        std::string bytes = Bytes(100, 9);
        Share(file, 1, bytes, 1);
        Share(file, 2, bytes, 1);
        Share(file, 3, bytes, 1);
        // A peer link, authenticated, that pulls block 3.
        SDDataAddressItem holder;
        holder.address = TransportAddress("127.0.0.3", 7100, NET_PROTOCOL_TCP);
        holder.nodeID = NodeID(6);
        CSDCliUser* peer = nullptr;
        group->GetP2PUserByAddr(holder, peer);
        // The lookup hands back a reference of its own. The auto pointer takes a second one first,
        // so releasing the returned one cannot free the peer while the test still uses it.
        CRtAutoPtr<CSDCliUser> hold(peer);
        peer->ReleaseReference();
        AcceptPeer(peer, NodeID(6));
        Feed(peer, CSDDataPullRqst(NodeID(6), kSelfID, SD_PRIORITY_NORMAL, file, 3));
        // Block 1 is in flight while 2 and 3 wait. A peer that pulls block 3 gets its own copy,
        // but the server still lacks the block, so it must stay queued.
        EXPECT_EQ(2u, group->GetWaitingBlockCount());
        Feed(group->GetServerLink(),
             CSDDataPullRqst(kServerID, kSelfID, SD_PRIORITY_NORMAL, file, 2));
        ASSERT_EQ(1u, group->GetWaitingBlockCount());
        EXPECT_EQ(3u, group->GetWaitingBlocks().front().blockID);
    });
}

// A push that cannot complete is failed to its requester after the call has returned, and the
// queue moves on instead of waiting for a confirmation that cannot come.
TEST_F(CliGroupShareTest, APushThatCannotCompleteFailsAndTheNextBlockStarts) {
    OnCaller([this] {
        unsigned int file = NewFile();
        std::string bytes = Bytes(10000, 9);
        // The fake link lets one push through and fails the next. Block 1 is cut into 4096 and
        // 5904 bytes, so it breaks off after its first piece.
        group->ServerLink()->failType = CSDPduBase::TYPE_DATA_PUSH;
        group->ServerLink()->passes = 1;  // the second piece of block 1 fails
        group->ServerLink()->failures = 1;
        Share(file, 1, bytes, 1);
        Share(file, 2, bytes, 1);
        // The failure must not reach the sink from inside ShareBlock, where the caller would not
        // yet have its return value; the next OnCaller step finds it delivered.
        EXPECT_TRUE(sink.shares.empty());
    });
    OnCaller([this] {
        ASSERT_EQ(1u, sink.shares.size());
        EXPECT_EQ(1u, sink.shares[0].blockID);
        EXPECT_EQ(RT_ERROR_FAILURE, sink.shares[0].result);
        // Block 2 went out whole; a cancelled block's queued push fails likewise.
        EXPECT_EQ(2u, group->GetSendingBlock().blockID);
    });
    OnCaller([this] {
        unsigned int file = group->GetSendingBlock().fileHandle;
        std::string bytes = Bytes(100, 1);
        Share(file, 3, bytes, 1);
        IFMBlock* removed = nullptr;
        // The block vanishes from the file while the queue still names it. When the confirmation
        // of block 2 moves the queue on, there is nothing to push for block 3.
        group->GetFMFile(file)->RemoveBlock(3, removed);
        if (removed) removed->ReleaseReference();
        Confirm(file, 2);
    });
    OnCaller([this] {
        // The three reports are the broken push of block 1, the confirmed block 2 and the failed
        // block 3; the last frees the slot, so the group is not left sending.
        ASSERT_EQ(3u, sink.shares.size());
        EXPECT_EQ(3u, sink.shares[2].blockID);
        EXPECT_EQ(RT_ERROR_FAILURE, sink.shares[2].result);
        EXPECT_EQ(0, group->IsSending());
    });
}

}  // namespace

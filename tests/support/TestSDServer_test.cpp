/*
 * Runs the server and raw clients in one process over loopback and checks both sides: the PDUs
 * each client received, by type, and the server's own counters and stored blocks. A client joins
 * first, since its join yields the node id and server id that its later PDUs carry. Sending does
 * not wait for the server, so a test waits for a reply or a counter before it reads state that
 * depends on the message. The helpers build one file record, recognisable block contents and the
 * push pieces that the tests share.
 */
#include "support/TestSDServer.h"

#include <gtest/gtest.h>

#include "Common/GcClientPdu/CGcClientPduSDGroupPingRqst.h"
#include "Common/GcClientPdu/CGcClientPduSDGroupPingRspn.h"
#include "Common/connmgr/CRtIMConnProvider.h"
#include "Common/sdcommon/pdu/CSDDataInfoNotify.h"
#include "Common/sdcommon/pdu/CSDDataOwnnNotify.h"
#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDDataPullRspn.h"
#include "Common/sdcommon/pdu/CSDDataPullRspnFail.h"
#include "Common/sdcommon/pdu/CSDDataPush.h"
#include "Common/sdcommon/pdu/CSDDataPushConfirm.h"
#include "Common/sdcommon/pdu/CSDFileInfoRqst.h"
#include "Common/sdcommon/pdu/CSDFileInfoRspn.h"
#include "Common/sdcommon/pdu/CSDFileInfoUpdate.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRqst.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRspn.h"
#include "support/NetworkTestUtil.h"
#include "support/SDEngineFakes.h"
#include "support/SDRawClient.h"
#include "support/TestProviderController.h"
#include "util/filemanager/FMFileID.h"

using namespace sdfakes;
using sdtestpeer::RawClient;

namespace {

// The one file handle that records and pushes use, so each group holds a single file. kFile + 1
// stands for a handle the server was never told of.
const unsigned int kFile = 0x00123401;

// Blocks are numbered from 1, so the default record covers blocks 1 to 8 and Record(4) covers 1 to
// 4. A test that later asks by file ID must keep its record and take the ID from there.
tagFileInfo Record(unsigned int aBlocks = 8) {
    tagFileInfo info;
    CoCreateFMFileID(info.fileID);
    info.fileHandle = kFile;
    info.fileName = "deck.pdf";
    info.flag = 1;
    info.blockBeg = 1;
    info.blockNum = aBlocks;
    return info;
}

// Byte i is i * 7 + aSeed, cut to eight bits, so the contents repeat every 256 bytes. Seed 3
// starts 3, 10, 17.
std::string Pattern(unsigned int aLength, unsigned int aSeed) {
    std::string bytes(aLength, 0);
    for (unsigned int i = 0; i < aLength; ++i) bytes[i] = static_cast<char>(i * 7 + aSeed);
    return bytes;
}

// Splits the block into pieces of at most 4096 bytes, each carrying the block's total length and
// its own offset. 10000 bytes go out as 4096 at 0, 4096 at 4096 and 1808 at 8192. An empty block
// sends nothing, and the call returns without waiting for the confirmation.
void Push(RawClient& aClient, unsigned int aBlockID, const std::string& aBytes) {
    const unsigned int length = static_cast<unsigned int>(aBytes.size());
    for (unsigned int at = 0; at < length; at += 4096) {
        unsigned int piece = std::min(4096u, length - at);
        CRtMessageBlock* data = Block(aBytes.substr(at, piece));
        aClient.Send(CSDDataPush(aClient.id, aClient.server, kFile, aBlockID, length, at, data));
        // The temporary PDU that refers to the data ends with the statement above, so the block
        // may be destroyed only now.
        data->DestroyChained();
    }
}

TEST(TestSDServerTest, StoresPushedBlocksAndServesThemToAnotherNode) {
    TestSDServer server;
    ASSERT_NE(0, server.Address().m_wPort);
    RawClient a(server.Address()), b(server.Address());
    ASSERT_NE(CBrenSID(), a.Join("conf-7"));
    ASSERT_NE(CBrenSID(), b.Join("conf-7"));
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(server.ServerID(), a.server);
    EXPECT_EQ(2u, server.Nodes("conf-7").size());

    tagFileInfo record = Record();
    // Sent ahead of the push on the same connection, so the server has the file and its block
    // range before the first piece comes in.
    a.Send(CSDFileInfoUpdate(a.id, a.server, {record}));
    std::string bytes = Pattern(10000, 3);
    Push(a, 2, bytes);
    ASSERT_TRUE(a.WaitType(CSDPduBase::TYPE_DATA_PUSH_CONFIRM))
        << server.Count(a.id, CSDPduBase::TYPE_DATA_PUSH) << " bad " << server.BadTotal();
    CSDDataPushConfirm confirm;
    ASSERT_TRUE(DecodeAs(a.Of(CSDPduBase::TYPE_DATA_PUSH_CONFIRM)[0], confirm));
    EXPECT_EQ(0, confirm.GetResult());
    EXPECT_EQ(2u, confirm.GetBlockID());
    // The confirmation has arrived, so the block is complete and can be read without a further
    // wait.
    EXPECT_EQ(bytes, server.BlockBytes("conf-7", kFile, 2));
    EXPECT_EQ(1u, server.Count(a.id, CSDPduBase::TYPE_FILE_INFO_UPDATE));
    EXPECT_EQ(3u, server.Count(a.id, CSDPduBase::TYPE_DATA_PUSH));

    // B learns the record and pulls the block: pieces of 4096 and the rest.
    b.Send(CSDFileInfoRqst(b.id, b.server, kFile, record.fileID));
    ASSERT_TRUE(b.WaitType(CSDPduBase::TYPE_FILE_INFO_RSPN));
    // B was already in the group when A announced the record, so the update waited for here may be
    // that announcement or the answer to the request.
    ASSERT_TRUE(b.WaitType(CSDPduBase::TYPE_FILE_INFO_UPDATE));
    b.Send(CSDDataPullRqst(b.id, b.server, SD_PRIORITY_HIGHEST, kFile, 2));
    // Two responses are enough for all 10000 bytes, and 5000 bytes come in a single one in the
    // holder test below, so a pull piece holds more than the 4096 used for pushing.
    ASSERT_TRUE(b.WaitType(CSDPduBase::TYPE_DATA_PULL_RSPN, 2));
    std::string received;
    // The pieces are joined in order of arrival, so the comparison also depends on the server
    // sending them in block order.
    for (const std::string& piece : b.Of(CSDPduBase::TYPE_DATA_PULL_RSPN)) {
        CSDDataPullRspn rspn;
        ASSERT_TRUE(DecodeAs(piece, rspn));
        received += rspn.GetData()->FlattenChained();
    }
    EXPECT_EQ(bytes, received);
    // A block of a file the server does not know fails with 10011.
    b.Send(CSDDataPullRqst(b.id, b.server, SD_PRIORITY_HIGHEST, kFile + 1, 2));
    ASSERT_TRUE(b.WaitType(CSDPduBase::TYPE_DATA_PULL_RSPN_FAIL));
    CSDDataPullRspnFail fail;
    ASSERT_TRUE(DecodeAs(b.Of(CSDPduBase::TYPE_DATA_PULL_RSPN_FAIL)[0], fail));
    EXPECT_EQ(10011, fail.GetResult());
}

TEST(TestSDServerTest, AnnouncedRecordsReachTheOtherNodesAndALaterOneOnJoining) {
    TestSDServer server;
    RawClient a(server.Address()), b(server.Address());
    ASSERT_NE(CBrenSID(), a.Join("conf-9"));
    ASSERT_NE(CBrenSID(), b.Join("conf-9"));
    const tagFileInfo record = Record();
    a.Send(CSDFileInfoUpdate(a.id, a.server, {record}));
    ASSERT_TRUE(b.WaitType(CSDPduBase::TYPE_FILE_INFO_UPDATE));
    CSDFileInfoUpdate told;
    ASSERT_TRUE(DecodeAs(b.Of(CSDPduBase::TYPE_FILE_INFO_UPDATE)[0], told));
    ASSERT_EQ(1u, told.GetFileInfos().size());
    EXPECT_EQ(kFile, told.GetFileInfos()[0].fileHandle);
    EXPECT_EQ(0u, a.Count(CSDPduBase::TYPE_FILE_INFO_UPDATE));  // not echoed to the announcer

    // B's copy shows that the server has taken the record, so C, joining only now, must get it
    // through the join itself.
    RawClient c(server.Address());
    ASSERT_NE(CBrenSID(), c.Join("conf-9"));
    ASSERT_TRUE(c.WaitType(CSDPduBase::TYPE_FILE_INFO_UPDATE));

    // A node that knows only the cache id asks under a handle of its own and gets the record.
    const unsigned int ownHandle = 0x00777701;
    c.Send(CSDFileInfoRqst(c.id, c.server, ownHandle, record.fileID));
    ASSERT_TRUE(c.WaitType(CSDPduBase::TYPE_FILE_INFO_RSPN));
    CSDFileInfoRspn rspn;
    ASSERT_TRUE(DecodeAs(c.Of(CSDPduBase::TYPE_FILE_INFO_RSPN)[0], rspn));
    EXPECT_EQ(0, rspn.GetResult());
    // The first update came on joining, so a count of two proves that the request was answered
    // with the record as well.
    ASSERT_TRUE(c.WaitType(CSDPduBase::TYPE_FILE_INFO_UPDATE, 2));
    EXPECT_EQ(0u, server.BadTotal());
}

TEST(TestSDServerTest, HeldConfirmationsGoOutOnReleaseAndADropClosesTheNode) {
    TestSDServer server;
    RawClient a(server.Address());
    ASSERT_NE(CBrenSID(), a.Join("conf-8"));
    a.Send(CSDFileInfoUpdate(a.id, a.server, {Record()}));
    // Must come before the push, or the confirmation could leave before the hold takes effect.
    server.HoldPushConfirms(true);
    Push(a, 1, Pattern(100, 1));
    // 100 bytes fit in one piece, so a count of 1 means the whole block has reached the server.
    ASSERT_TRUE(
        server.WaitFor([&] { return server.Count(a.id, CSDPduBase::TYPE_DATA_PUSH) == 1; }));
    EXPECT_FALSE(server.BlockBytes("conf-8", kFile, 1).empty());
    EXPECT_TRUE(a.Of(CSDPduBase::TYPE_DATA_PUSH_CONFIRM).empty());
    server.HoldPushConfirms(false);
    ASSERT_TRUE(a.WaitType(CSDPduBase::TYPE_DATA_PUSH_CONFIRM));

    EXPECT_TRUE(server.Drop(a.id));
    EXPECT_TRUE(threadtest::WaitUntil([&] { return a.Disconnected(); }));
    EXPECT_TRUE(server.Nodes("conf-8").empty());
    // The node has left its group by now, so there is no connection to close and the second drop
    // reports false.
    EXPECT_FALSE(server.Drop(a.id));
}

TEST(TestSDServerTest, NothingButAJoinIsTakenFromANodeThatHasNotJoined) {
    TestSDServer server;
    RawClient stranger(server.Address());
    ASSERT_TRUE(threadtest::WaitUntil([&] { return stranger.Connected(); }));
    stranger.Send(CSDFileInfoUpdate(CBrenSID(5), CBrenSID(1), {Record()}));
    stranger.Send(CSDDataPullRqst(CBrenSID(5), CBrenSID(1), SD_PRIORITY_HIGHEST, kFile, 1));
    stranger.SendBytes(std::string("\x01", 1));
    // Two well-formed PDUs sent before any join and one single byte make three. The stranger's
    // made-up node ids do not count as a join.
    ASSERT_TRUE(server.WaitFor([&] { return server.BadTotal() == 3; }));
    // A joined node's undecodable and out-of-range PDUs are dropped too.
    RawClient a(server.Address());
    ASSERT_NE(CBrenSID(), a.Join("conf-9"));
    a.Send(CSDFileInfoUpdate(a.id, a.server, {Record(4)}));
    Push(a, 99, Pattern(10, 1));
    a.SendBytes(std::string("\x94\x01", 2));
    // Two more on top of the three: block 99 lies outside the record's blocks 1 to 4 and its 10
    // bytes make one piece, and the two loose bytes do not decode. The record itself is accepted
    // and adds nothing.
    ASSERT_TRUE(server.WaitFor([&] { return server.BadTotal() == 5; }));
    EXPECT_TRUE(stranger.Of(CSDPduBase::TYPE_DATA_PULL_RSPN_FAIL).empty());
    EXPECT_TRUE(server.BlockBytes("conf-9", kFile, 99).empty());
}

TEST(TestSDServerTest, ItsControllerAnswersTheGroupPingWithTheServersAddress) {
    TestSDServer server;
    TransportAddress controller("127.0.0.1", server.Controller().Port(), NET_PROTOCOL_TCP);
    ASSERT_NE(0, controller.m_wPort);
    // Connects to the controller's port rather than the server's and never joins; the client
    // serves only to carry bytes.
    RawClient ping(controller);
    ASSERT_TRUE(threadtest::WaitUntil([&] { return ping.Connected(); }));
    CSDGroupInfo info("conf-7");
    // The group description is encoded first, into a block of exactly its length, because the ping
    // carries it as a nested payload.
    CRtMessageBlock described(info.GetLength());
    info.Encode(described);
    CGcClientPduSDGroupPingRqst rqst("", "conf-7", CCmUserID(5, 1), "", "", "", described);
    CRtMessageBlock encoded(rqst.GetLength());
    ASSERT_EQ(0, rqst.Encode(encoded));
    ping.SendBytes(encoded.FlattenChained());
    ASSERT_TRUE(ping.WaitType(CGcClientPduSDGroupPingRspn::PDU_TYPE));
    CGcClientPduSDGroupPingRspn reply;
    CRtMessageBlock* bytes = Block(ping.Of(CGcClientPduSDGroupPingRspn::PDU_TYPE)[0]);
    ASSERT_EQ(0, reply.Decode(*bytes));
    bytes->DestroyChained();
    EXPECT_EQ(0, reply.GetJoinResult());
    ASSERT_EQ(1u, reply.GetServerAddRess().size());
    EXPECT_EQ(server.Address(), reply.GetServerAddRess()[0]);
    EXPECT_EQ(std::vector<unsigned short>{10113}, server.Controller().RequestTypes());
}

TEST(TestSDServerTest, APullWaitsForThePushOrIsSentToAnAnnouncedHolder) {
    TestSDServer server;
    RawClient a(server.Address()), b(server.Address());
    // The second argument is the listening port the node announces. A's 41000 is the one expected
    // back in the holder's address at the end.
    ASSERT_NE(CBrenSID(), a.Join("conf-5", 41000));
    ASSERT_NE(CBrenSID(), b.Join("conf-5", 42000));
    a.Send(CSDFileInfoUpdate(a.id, a.server, {Record()}));
    // An urgent pull of a block nobody has pushed yet waits for it.
    b.Send(CSDDataPullRqst(b.id, b.server, SD_PRIORITY_HIGHEST, kFile, 3));
    // A and B use separate connections with no order between them. Without this wait the push
    // could arrive first and the pull would find the block already there.
    ASSERT_TRUE(
        server.WaitFor([&] { return server.Count(b.id, CSDPduBase::TYPE_DATA_PULL_RQST); }));
    EXPECT_TRUE(b.Of(CSDPduBase::TYPE_DATA_PULL_RSPN_FAIL).empty());
    std::string bytes = Pattern(5000, 8);
    Push(a, 3, bytes);
    ASSERT_TRUE(b.WaitType(CSDPduBase::TYPE_DATA_PULL_RSPN, 1));
    CSDDataPullRspn piece;
    ASSERT_TRUE(DecodeAs(b.Of(CSDPduBase::TYPE_DATA_PULL_RSPN)[0], piece));
    EXPECT_EQ(bytes, std::string(piece.GetData()->FlattenChained()));

    // A holder that only announces its block: a peer-capable pull of normal priority is sent
    // to the holder's listening address.
    CSDDataOwnnNotify owns(a.id, a.server, kFile, 1, 0);
    // Block 4 is announced but never pushed, so the server has no bytes of its own to answer with.
    owns.AddBlock(4);
    a.Send(owns);
    // Makes sure that the server knows the holder before B's pull arrives on the other connection.
    ASSERT_TRUE(
        server.WaitFor([&] { return server.Count(a.id, CSDPduBase::TYPE_DATA_OWNN_NOTIFY); }));
    b.Send(CSDDataPullRqst(b.id, b.server, SD_PRIORITY_NORMAL, kFile, 4));
    ASSERT_TRUE(b.WaitType(CSDPduBase::TYPE_DATA_INFO_NOTIFY));
    CSDDataInfoNotify notify;
    ASSERT_TRUE(DecodeAs(b.Of(CSDPduBase::TYPE_DATA_INFO_NOTIFY)[0], notify));
    EXPECT_EQ(4u, notify.GetBlockID());
    ASSERT_EQ(1u, notify.GetAddressNum());
    EXPECT_EQ(a.id, notify.GetAddressInfo()[0].nodeID);
    EXPECT_EQ(41000, notify.GetAddressInfo()[0].address.m_wPort);
}

TEST(TestSDServerTest, LinksBeyondTheCapAreClosedAtOnce) {
    TestSDServer server;
    // Keeps all 64 clients alive, and with them their links, so that the next connection is the
    // 65th.
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < TestSDServer::MAX_LINKS; ++i) {
        clients.emplace_back(new RawClient(server.Address()));
        ASSERT_TRUE(threadtest::WaitUntil([&] { return clients.back()->Connected(); }));
    }
    ASSERT_TRUE(server.WaitFor([&] { return server.BadTotal() == 0; }));
    RawClient extra(server.Address());
    // The refused link is counted as bad, which takes the total from 0 to 1.
    ASSERT_TRUE(server.WaitFor([&] { return server.BadTotal() == 1; }));
    EXPECT_TRUE(threadtest::WaitUntil([&] { return extra.Disconnected(); }));
    // A joined client is still served.
    ASSERT_NE(CBrenSID(), clients[0]->Join("conf-1"));
}

}  // namespace

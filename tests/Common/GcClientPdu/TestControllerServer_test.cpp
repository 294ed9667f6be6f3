// The test controller over real sockets on 127.0.0.1: what each scripted behaviour puts on the
// wire for the requests the pings send. Later ping tests rely on exactly this.
#include <gtest/gtest.h>

#include <chrono>

#include "support/GcPduRows.h"
#include "support/TestPingPeers.h"

using namespace gcrows;

namespace {

const int kWaitMs = 2000;
// Long enough for a reply that was going to come at once to have come.
const int kQuietMs = 150;

std::string ConfPingRequest() {
    return Encode(CGcClientPduConfPingRqst(1, Conference(), User(), "area-b", 0x80000001u, 0));
}

// The replies in `bytes`, decoded one after the other.
std::vector<CRtAutoPtr<CGcPduBase>> Replies(const std::string& bytes) {
    std::vector<CRtAutoPtr<CGcPduBase>> replies;
    unsigned length = static_cast<unsigned>(bytes.size());
    CRtMessageBlock block(length, bytes.data(), 0, length);
    // Each decode takes its reply off the front of the block. The first failure ends the loop, so
    // a reply that has arrived in part is left out of the result rather than reported; undecodable
    // bytes also hide whatever follows them.
    while (block.GetChainedLength() > 0) {
        CRtAutoPtr<CGcPduBase> reply;
        if (CGcClientPduDecoder::DecodePdu(block, reply.ParaOut()) != RT_OK) break;
        replies.push_back(reply);
    }
    return replies;
}

// Reads until `count` whole replies have come, or the wait is over.
std::vector<CRtAutoPtr<CGcPduBase>> ReceiveReplies(TestLoopbackClient& client, size_t count) {
    std::string bytes;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    // The bytes are decoded from the start on each pass, since a reply may be split between reads
    // and no decoder state is kept. The loop ends at the count, at the peer's close or at the time
    // limit, so the result can be shorter than count and callers must check its size before
    // indexing.
    while (Replies(bytes).size() < count && !client.PeerClosed() &&
           std::chrono::steady_clock::now() < end)
        bytes += client.Receive(1, 50);
    return Replies(bytes);
}

// A reply of another class records a failure and yields a default reply, so the checks that follow
// run without a crash. The reference is good while the vector holding the reply lives.
const CGcClientPduConfPingRspn& AsConfPingReply(const CRtAutoPtr<CGcPduBase>& reply) {
    static const CGcClientPduConfPingRspn none;
    auto* pdu = dynamic_cast<const CGcClientPduConfPingRspn*>(reply.Get());
    EXPECT_NE(pdu, nullptr);
    return pdu ? *pdu : none;
}

}  // namespace

TEST(TestControllerServer, AnswersAConferencePingWithTheScriptedServersAndKeepsTheRequest) {
    TestControllerServer controller;
    // The arguments are the join result, the server id, the server list and the root address, an
    // order unlike the PDU constructor's, which takes the result last.
    controller.AnswerConfPing(0, 7, {Tcp("0.0.0.0", 9000), Tcp("10.0.0.2", 80)},
                              Tcp("10.1.1.1", 80));
    TestLoopbackClient client(controller.Port());
    ASSERT_TRUE(client.IsConnected());
    ASSERT_TRUE(client.Send(ConfPingRequest()));

    std::vector<CRtAutoPtr<CGcPduBase>> replies = ReceiveReplies(client, 1);
    ASSERT_EQ(replies.size(), 1u);
    const CGcClientPduConfPingRspn& reply = AsConfPingReply(replies[0]);
    EXPECT_EQ(reply.GetJoinResult(), 0);
    EXPECT_EQ(reply.GetServerID(), 7u);
    ASSERT_EQ(reply.GetServerAddRess().size(), 2u);
    EXPECT_TRUE(reply.GetServerAddRess()[0] == Tcp("0.0.0.0", 9000));
    EXPECT_TRUE(reply.GetRootSvrAddRess() == Tcp("10.1.1.1", 80));

    // Looked at after the reply has arrived, when the controller must already have read the
    // request; looking earlier would be a race.
    EXPECT_EQ(controller.RequestTypes(), std::vector<unsigned short>{10111});
    CRtAutoPtr<CGcPduBase> request = controller.Request(0);
    auto* ping = dynamic_cast<CGcClientPduConfPingRqst*>(request.Get());
    ASSERT_NE(ping, nullptr);
    EXPECT_EQ(ping->GetUserArea(), "area-b");
    // One request was kept, so index 1 is past the end and gives a null holder.
    EXPECT_EQ(controller.Request(1).Get(), nullptr);
}

TEST(TestControllerServer, RedirectAndEmptyListAreConferencePingReplies) {
    // The second server just lends a real address for the redirect; no client connects to it here.
    TestControllerServer controller, other;
    struct Case {
        const char* what;
        int result;
        std::vector<TransportAddress> servers;
    } cases[] = {
        {"redirect", 40101, {other.TcpAddress()}},
        {"empty list", 0, {}},
        {"capacity used up", 40200, {}},
    };
    for (const Case& c : cases) {
        controller.AnswerConfPing(c.result, 3, c.servers, Tcp("root", 1));
        TestLoopbackClient client(controller.Port());
        ASSERT_TRUE(client.Send(ConfPingRequest())) << c.what;
        std::vector<CRtAutoPtr<CGcPduBase>> replies = ReceiveReplies(client, 1);
        ASSERT_EQ(replies.size(), 1u) << c.what;
        const CGcClientPduConfPingRspn& reply = AsConfPingReply(replies[0]);
        EXPECT_EQ(reply.GetJoinResult(), c.result) << c.what;
        EXPECT_EQ(reply.GetServerAddRess(), c.servers) << c.what;
        EXPECT_TRUE(reply.GetRootSvrAddRess() == Tcp("root", 1)) << c.what;
    }
}

TEST(TestControllerServer, BehavioursOtherThanAnswerShowOnTheWire) {
    struct Case {
        const char* what;
        TestControllerServer::Behaviour behaviour;
        bool bytesCome;
        bool closed;
    } cases[] = {
        {"undecodable", TestControllerServer::UNDECODABLE, true, false},
        {"silence", TestControllerServer::SILENCE, false, false},
        {"close", TestControllerServer::CLOSE, false, true},
    };
    for (const Case& c : cases) {
        TestControllerServer controller;
        controller.SetBehaviour(10111, c.behaviour);
        TestLoopbackClient client(controller.Port());
        ASSERT_TRUE(client.Send(ConfPingRequest())) << c.what;
        std::string bytes = client.Receive(1, kQuietMs);
        EXPECT_EQ(!bytes.empty(), c.bytesCome) << c.what;
        if (c.bytesCome) {
            // The first read may return a part of the message, so this one asks for the rest of
            // the five bytes: after two it waits for three more.
            bytes += client.Receive(5 - bytes.size(), kWaitMs);
            Received in(bytes);
            CGcPduBase* pdu = nullptr;
            EXPECT_EQ(CGcClientPduDecoder::DecodePdu(in.Block(), pdu), RT_ERROR_FAILURE) << c.what;
            EXPECT_EQ(bytes.substr(0, 2), Le16(10112)) << "the reply's own type word";
        }
        EXPECT_EQ(client.PeerClosed(), c.closed) << c.what;
        EXPECT_EQ(controller.RequestTypes().size(), 1u) << c.what;
    }
}

TEST(TestControllerServer, DelaysOrderTheRepliesOfTwoRequestsOnOneConnection) {
    TestControllerServer controller;
    controller.AnswerPublicAddress("203.0.113.7");
    IspPingServersInfo isp = Isp("ISP-A", {PingServerInfo("A", "10.0.0.1:9000")});
    controller.AnswerPingServers(isp);
    // The public-address request is held back by 100 ms, so the reply to the ping-server request
    // sent after it overtakes it.
    controller.SetBehaviour(10115, TestControllerServer::ANSWER, 100);

    TestLoopbackClient client(controller.Port());
    // The connection provider's preface first, then both requests in one write.
    ASSERT_TRUE(client.Send(Bytes({0xFF, 0xFE, 0xFD, 0x02}) +
                            Encode(CGcClientPduGetClientPublicAddressRqst()) +
                            Encode(CGcClientPduGetPingServerAddressRqst())));
    std::string expected10116 = Encode(CGcClientPduGetClientPublicAddressRspn("203.0.113.7"));
    std::string expected10118 =
        Encode(CGcClientPduGetPingServerAddressRspn(isp, IspPingServersInfo(), 0));
    std::vector<CRtAutoPtr<CGcPduBase>> replies = ReceiveReplies(client, 2);
    ASSERT_EQ(replies.size(), 2u);
    // Replies come in the reverse order of the requests, while RequestTypes() below keeps the
    // order of arrival. The four preface bytes are not listed there as a request.
    EXPECT_EQ(Hex(Encode(*replies[0].Get())), Hex(expected10118));
    EXPECT_EQ(Hex(Encode(*replies[1].Get())), Hex(expected10116));
    EXPECT_EQ(controller.RequestTypes(), (std::vector<unsigned short>{10115, 10117}));
}

TEST(TestControllerServer, RequestCutAcrossWritesIsAnsweredOnceWholeAndUnknownTypesAreDropped) {
    TestControllerServer controller;
    TestLoopbackClient client(controller.Port());
    std::string request = ConfPingRequest();
    // Ten bytes hold the type word and the start of the fields. The controller must neither answer
    // nor close on such a fragment, but join it to the next write.
    ASSERT_TRUE(client.Send(request.substr(0, 10)));
    EXPECT_TRUE(client.Receive(1, kQuietMs).empty());
    ASSERT_TRUE(client.Send(request.substr(10)));
    EXPECT_EQ(ReceiveReplies(client, 1).size(), 1u);

    // A type word the controller does not know ends the connection: without the type there is no
    // telling where the next message would start. The wait below is the long one because a close
    // is expected, not silence.
    ASSERT_TRUE(client.Send(Le16(101) + Zeros(40)));
    EXPECT_TRUE(client.Receive(1, kWaitMs).empty());
    EXPECT_TRUE(client.PeerClosed());
    EXPECT_EQ(controller.Connections(), 1);
}

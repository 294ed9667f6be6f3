// The reliable TCP server behind its framing acceptor over scripted links, the client played by
// the test: new connections with channels and tickets, refusals, the waits for the ConnReq and
// for a client's return, and resumption on the same object.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "util/network/RtConnRlbTcpServer.h"
#include "util/network/RtPeerLimits.h"
#include "support/RtRlbTcpTestStacks.h"

using namespace rlbtcptest;

namespace {

class RlbTcpServer : public testing::Test, public ServerStack {};

// The ConnResp a new connection got: its channel and ticket.
WirePdu Answer(const FakeTransport& aLink) {
    std::vector<WirePdu> out = Pdus(aLink.wire);
    return out.empty() || out[0].type != 0x42 ? WirePdu() : out[0];
}

TEST_F(RlbTcpServer, NewConnectionsGetTheNextChannelsAndFreshTickets) {
    std::set<uint32_t> tickets;
    for (uint16_t expected = 1; expected <= 3; ++expected) {
        WirePdu answer = Answer(Open());
        EXPECT_EQ(answer.type, 0x42u);
        EXPECT_EQ(answer.value, 0u);
        EXPECT_EQ(answer.channel, expected);
        tickets.insert(answer.ticket);
    }
    // Drawn at random, so that a peer cannot compute another's ticket.
    EXPECT_EQ(tickets.size(), 3u);
    EXPECT_EQ(acceptSink.reasons, (std::vector<int>{RT_OK, RT_OK, RT_OK}));
    EXPECT_EQ(acceptSink.ids[0], acceptor.Get());
    EXPECT_EQ(Server(1)->GetChannel(), 2);
}

TEST(RlbTcpServerTicket, TicketsComeFromTheRandomSource) {
    std::set<uint32_t> tickets;
    for (int i = 0; i < 64; ++i) {
        uint32_t ticket = 0;
        ASSERT_TRUE(CRtConnRlbTcpServer::GenerateTicket(ticket));
        tickets.insert(ticket);
    }
    EXPECT_EQ(tickets.size(), 64u);
}

// Without the reconnect attribute a connection gets channel 0, is not listed, and cannot be
// resumed; it still has a ticket.
TEST_F(RlbTcpServer, WithoutTheReconnectAttributeTheConnectionIsNotListed) {
    FakeTransport& link = Open(0x06);
    WirePdu answer = Answer(link);
    EXPECT_EQ(answer.value, 0u);
    EXPECT_EQ(answer.channel, 0);
    uint32_t type = 0;
    ASSERT_EQ(Connection()->GetOption(RT_OPT_TRANSPORT_TYPE, &type), RT_OK);
    EXPECT_EQ(type, RT_CONNECTION_TYPE_PKG_TCP);
    EXPECT_EQ(acceptor->GetServerList().GetServer(1).Get(), nullptr);
    EXPECT_EQ(Answer(Open()).channel, 1);
}

// Refused ConnReqs get a ConnResp with the reason, the link is closed, and the acceptor's user
// hears nothing; the listed connection the request named carries on untouched.
TEST(RlbTcpServerRefusal, HandshakesTheServerCannotHonourAreRefusedWithTheirReason) {
    struct Row {
        const char* name;
        uint32_t acceptorType;
        uint16_t attr;
        uint16_t channel;
        bool rightTicket;
        int reason;
        const char* logLine;
    };
    const Row rows[] = {
        {"attribute not offered", RT_CONNECTION_TYPE_PKG_TCP, 0x1E, 0, true,
         RT_ERROR_NETWORK_INVALID_CONNECT_PDU,
         "CRtConnRlbTcpServer::OnRecvConnReq, invalid connType=1966081"},
        {"no connection on the channel", RT_CONNECTION_TYPE_RLB_TCP, 0x1E, 2, true,
         RT_ERROR_NETWORK_CONNECTION_RESET,
         "CRtConnRlbTcpServer::OnRecvConnReq, reconnect server not found! channel=2"},
        {"another ticket", RT_CONNECTION_TYPE_RLB_TCP, 0x1E, 1, false,
         RT_ERROR_NETWORK_TICKET_MISMATCH,
         "CRtConnRlbTcpServer::OnRecvConnReq, ticket not match! channel=1"},
        {"other attributes", RT_CONNECTION_TYPE_RLB_TCP, 0x0E, 1, true,
         RT_ERROR_NETWORK_INVALID_CONNECT_PDU,
         "CRtConnRlbTcpServer::OnRecvConnReq, connType not match! connType=917505"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ServerStack s(row.acceptorType);
        // A listed connection on channel 1, when the acceptor offers reconnection.
        uint32_t ticket = 0;
        if (row.acceptorType == RT_CONNECTION_TYPE_RLB_TCP) ticket = Answer(s.Open()).ticket;
        size_t callbacks = s.acceptSink.reasons.size();

        LogCapture log;
        FakeTransport& link = s.Accept();
        ServerStack::FromClient(
            link, ConnReq(row.attr, row.channel, 0, row.rightTicket ? ticket : ticket + 1));
        WirePdu answer = Answer(link);
        EXPECT_EQ(static_cast<int>(answer.value), row.reason);
        EXPECT_EQ(link.disconnects, std::vector<int>{0});
        EXPECT_EQ(s.acceptSink.reasons.size(), callbacks);
        EXPECT_TRUE(log.InfoHas(row.logLine)) << log.Info();
        // The ticket is a credential and stays out of the log.
        if (ticket) {
            EXPECT_EQ(log.Info().find(std::to_string(ticket)), std::string::npos);
        }
        if (callbacks) {
            EXPECT_EQ(s.Server()->GetStatus(), CRtConnRlbTcp::CS_HANDSHAKE_OK);
            EXPECT_TRUE(s.links[0].disconnects.empty());
        }
    }
}

TEST_F(RlbTcpServer, ClientSilentFor30SecondsIsDroppedWithoutCallback) {
    FakeTransport& link = Accept();
    AdvanceMs(29999);
    EXPECT_TRUE(link.disconnects.empty());
    LogCapture log;
    AdvanceMs(1);
    EXPECT_EQ(link.disconnects, std::vector<int>{RT_ERROR_NETWORK_CONNECT_TIMEOUT});
    EXPECT_TRUE(acceptSink.reasons.empty());
    EXPECT_TRUE(log.InfoHas("CRtConnRlbTcpServer::OnTimer, wait reconnecting timeout! status=2"));
    // The server let go of itself: its link is no longer held.
    Advance(0);
    EXPECT_EQ(link.refs, 0);
}

// The client comes back within 30 s with its channel, ticket and count: the same object takes
// the new link, answers, resends what the client had not received and then what was queued
// meanwhile; the acceptor's user is not called again and sees no disconnect.
TEST_F(RlbTcpServer, ClientThatReturnsWithinTheWaitResumesOnTheSameObject) {
    FakeTransport& first = Open();
    WirePdu answer = Answer(first);
    IRtTransport* conn = Connection();
    FromClient(first, Data(0x47, 0, "c1"));
    for (const char* text : {"s1", "s2", "s3"}) ASSERT_EQ(Send(conn, text), RT_OK);
    FromClient(first, Keepalive(1));
    Server()->OnDisconnect(RT_ERROR_NETWORK_SOCKET_ERROR, &first);
    EXPECT_EQ(Server()->GetStatus(), CRtConnRlbTcp::CS_WAITING);
    ASSERT_EQ(Send(conn, "s4"), RT_OK);
    Advance(29);

    FakeTransport& second = Accept();
    FromClient(second, ConnReq(0x1E, answer.channel, 2, answer.ticket));
    std::vector<WirePdu> out = Pdus(second.wire);
    // s1 was acknowledged before the loss and s2 by the ConnReq.
    ASSERT_EQ(Types(out), (std::vector<unsigned>{0x42, 0x47, 0x47}));
    EXPECT_EQ(out[0].value, 0u);
    EXPECT_EQ(out[0].channel, answer.channel);
    EXPECT_EQ(out[0].ack, 1);
    EXPECT_EQ(out[0].ticket, answer.ticket);
    EXPECT_EQ(out[1].payload + out[2].payload, "s3s4");
    EXPECT_EQ(second.sink, static_cast<IRtTransportSink*>(Server()));

    FromClient(second, Data(0x47, 0, "c2"));
    EXPECT_EQ(user.messages, (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(acceptSink.reasons.size(), 1u);
    EXPECT_TRUE(user.disconnects.empty());
    // The wait is over: the connection lives on past it.
    Advance(10);
    EXPECT_TRUE(user.disconnects.empty());
}

TEST_F(RlbTcpServer, ResumptionWhileTheOldLinkLooksAliveMovesTheConnection) {
    FakeTransport& first = Open();
    WirePdu answer = Answer(first);
    LogCapture log;
    FakeTransport& second = Accept();
    FromClient(second, ConnReq(0x1E, answer.channel, 0, answer.ticket));
    EXPECT_EQ(first.disconnects, std::vector<int>{0});
    EXPECT_EQ(second.sink, static_cast<IRtTransportSink*>(Server()));
    EXPECT_EQ(Server()->GetStatus(), CRtConnRlbTcp::CS_HANDSHAKE_OK);
    EXPECT_TRUE(log.InfoHas("CRtConnRlbTcpServer::Retrieve, old server status is OK!"));
    EXPECT_TRUE(user.disconnects.empty());
}

TEST_F(RlbTcpServer, ClientAwayPastTheWaitEndsWith20006Once) {
    FakeTransport& first = Open();
    WirePdu answer = Answer(first);
    Server()->OnDisconnect(RT_ERROR_NETWORK_SOCKET_ERROR, &first);
    AdvanceMs(29999);
    EXPECT_TRUE(user.disconnects.empty());
    AdvanceMs(1);
    EXPECT_EQ(user.disconnects, std::vector<int>{RT_ERROR_NETWORK_CONNECT_TIMEOUT});
    // Its channel is free: a late return is refused.
    FakeTransport& late = Accept();
    FromClient(late, ConnReq(0x1E, answer.channel, 0, answer.ticket));
    EXPECT_EQ(static_cast<int>(Answer(late).value), RT_ERROR_NETWORK_CONNECTION_RESET);
    Advance(60);
    EXPECT_EQ(user.disconnects.size(), 1u);
}

TEST_F(RlbTcpServer, BeyondTheBoundOfWaitingConnectionsTheOldestEndsWith20006) {
    const size_t limit = RtGetPeerLimits().rlbTcpMaxWaiting;
    const size_t extra = 2;
    std::deque<RecordingTransportSink> users(limit + extra);
    std::vector<FakeTransport*> firstLinks;
    std::vector<WirePdu> answers;
    for (RecordingTransportSink& one : users) {
        firstLinks.push_back(&Open(0x1E, &one));
        answers.push_back(Answer(*firstLinks.back()));
    }
    LogCapture log;
    for (size_t i = 0; i < users.size(); ++i)
        Server(i)->OnDisconnect(RT_ERROR_NETWORK_SOCKET_ERROR, firstLinks[i]);
    for (size_t i = 0; i < users.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(users[i].disconnects, i < extra
                                            ? std::vector<int>{RT_ERROR_NETWORK_CONNECT_TIMEOUT}
                                            : std::vector<int>{});
    }
    EXPECT_TRUE(log.InfoHas("too many connections waiting for their client, ending the oldest!"));
    // The newest client comes back and goes on; an ended one is refused.
    FakeTransport& back = Accept();
    FromClient(back, ConnReq(0x1E, answers.back().channel, 0, answers.back().ticket));
    EXPECT_EQ(Answer(back).value, 0u);
    EXPECT_EQ(Server(users.size() - 1)->GetStatus(), CRtConnRlbTcp::CS_HANDSHAKE_OK);
    FakeTransport& ended = Accept();
    FromClient(ended, ConnReq(0x1E, answers[0].channel, 0, answers[0].ticket));
    EXPECT_EQ(static_cast<int>(Answer(ended).value), RT_ERROR_NETWORK_CONNECTION_RESET);
}

TEST_F(RlbTcpServer, WithoutTheReconnectAttributeALostLinkEndsTheConnection) {
    FakeTransport& link = Open(0x06);
    Server()->OnDisconnect(RT_ERROR_NETWORK_SOCKET_ERROR, &link);
    EXPECT_EQ(user.disconnects, std::vector<int>{RT_ERROR_NETWORK_SOCKET_ERROR});
    EXPECT_EQ(Server()->GetStatus(), CRtConnRlbTcp::CS_CLOSED);
}

TEST_F(RlbTcpServer, ClientDisconnEndsWith20003AndFreesTheChannel) {
    FakeTransport& link = Open();
    WirePdu answer = Answer(link);
    FromClient(link, Disconn() + Data(0x47, 0, "ignored"));
    EXPECT_EQ(user.disconnects, std::vector<int>{RT_ERROR_NETWORK_CONNECTION_CLOSED});
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(acceptor->GetServerList().GetServer(answer.channel).Get(), nullptr);
}

TEST_F(RlbTcpServer, OwnDisconnectSendsDisconnFreesTheChannelAndReportsNothing) {
    FakeTransport& link = Open();
    WirePdu answer = Answer(link);
    link.wire.clear();
    ASSERT_EQ(Connection()->Disconnect(0), RT_OK);
    EXPECT_EQ(Types(Pdus(link.wire)), std::vector<unsigned>{0x43});
    EXPECT_EQ(link.disconnects, std::vector<int>{0});
    EXPECT_EQ(acceptor->GetServerList().GetServer(answer.channel).Get(), nullptr);
    EXPECT_TRUE(user.disconnects.empty());
}

TEST_F(RlbTcpServer, RoundTripProbeIsEchoedUnchanged) {
    FakeTransport& link = Open();
    link.wire.clear();
    FromClient(link, Rtt(0xDEADBEEF));
    std::vector<WirePdu> out = Pdus(link.wire);
    ASSERT_EQ(Types(out), std::vector<unsigned>{0x48});
    EXPECT_EQ(out[0].value, 0xDEADBEEFu);
}

// Once the acceptor stopped listening, a handshake that completes has nobody to report to; the
// connection is ended rather than left running unowned.
// With nobody listening, a link still waiting for its ConnReq is dropped at once: it would
// otherwise hold its server until its wait ran out, or for ever once the process exits.
TEST_F(RlbTcpServer, LinkStillWaitingForItsHandshakeIsDroppedWhenTheAcceptorStops) {
    FakeTransport& link = Accept();
    acceptor->StopListen(0);
    EXPECT_TRUE(link.wire.empty());
    EXPECT_EQ(link.disconnects.size(), 1u);
    EXPECT_TRUE(acceptSink.reasons.empty());
}

}  // namespace

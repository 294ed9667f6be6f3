// The reliable TCP client over a scripted TCP connector and links, the server played by the
// test: the handshake and its outcomes, its time limit, reconnection and resumption, and the
// round-trip measurement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/RlbTcpTestUtil.h"
#include "util/network/RtConnRlbTcpClient.h"
#include "support/RtRlbTcpTestStacks.h"
#include "util/h/RtUtilities.h"

using namespace rlbtcptest;

namespace {

// Inherits the whole client stack, so cases use its links, sinks and clock as their own members.
// Cases that need another connection type, a time-out or several stacks in turn use plain TEST and
// build a ClientStack themselves.
class RlbTcpClient : public testing::Test, public ClientStack {
protected:
    // A fatal failure here keeps the case's body from running with no client.
    void SetUp() override { ASSERT_TRUE(client.Get()); }
};

TEST_F(RlbTcpClient, FirstHandshakeSendsTheFullAttributeSetAndReportsTheConnection) {
    FakeTransport& link = Up();
    EXPECT_EQ(link.sink, static_cast<IRtTransportSink*>(client.Get()));
    // The type 41 and the attributes 1E are followed, after one more byte, by channel, ack and
    // ticket, which are all zero because there is no connection to resume yet.
    EXPECT_EQ(ToHex(link.wire), "41 1E 00 00 00 00 00 00 00 00 00");
    EXPECT_TRUE(connectSink.reasons.empty());

    FromServer(ConnResp(0, 9, 0, 0xA1B2C3D4));
    EXPECT_EQ(connectSink.reasons, std::vector<int>{RT_OK});
    // The sink is given the framing connector as the id, the object the caller connected with,
    // while the transport it receives is the client itself.
    EXPECT_EQ(connectSink.ids[0], framing.Get());
    EXPECT_EQ(Connection(), static_cast<IRtTransport*>(client.Get()));
    EXPECT_EQ(Status(), CRtConnRlbTcp::CS_HANDSHAKE_OK);
    EXPECT_EQ(client->GetChannel(), 9);
    EXPECT_EQ(client->GetTicket(), 0xA1B2C3D4u);
}

// The client keeps the TCP kind and the reliable attributes of its word, nothing else.
TEST(RlbTcpClientType, ConnReqCarriesOnlyTheReliableAttributesOfTheWord) {
    struct Row {
        uint32_t type;
        const char* connReq;
    };
    // 06 is 1E without the bits 0x18, so the package type asks for less than the reliable ones.
    // The proxy and length-package variants give the same 1E as the plain reliable type.
    const Row rows[] = {
        {RT_CONNECTION_TYPE_RLB_TCP, "41 1E 00"},
        {RT_CONNECTION_TYPE_PKG_TCP, "41 06 00"},
        {RT_CONNECTION_TYPE_RLB_TCP_WITH_PROXY, "41 1E 00"},
        {RT_CONNECTION_TYPE_RLB_TCP | RT_CONNECTION_TYPE_LENGTH_PACKAGE, "41 1E 00"},
    };
    for (const Row& row : rows) {
        ClientStack c(row.type);
        ASSERT_TRUE(c.client.Get());
        EXPECT_EQ(ToHex(c.Up().wire.substr(0, 3)), row.connReq) << std::hex << row.type;
    }
}

// Until the first handshake ends the connect's sink hears every outcome, once, and the
// framing connector is let go.
TEST(RlbTcpClientFirstConnect, EveryFailureReachesTheConnectSinkOnce) {
    struct Row {
        const char* name;
        int reason;
        void (*act)(ClientStack&);
    };
    const Row rows[] = {
        {"TCP connect failed", RT_ERROR_NETWORK_CONNECT_FAILED,
         [](ClientStack& c) {
             // Fails before any link exists, which is why the check on the link below first asks
             // whether there is one.
             c.tcpConnector.sink->OnConnectIndication(RT_ERROR_NETWORK_CONNECT_FAILED, nullptr,
                                                      &c.tcpConnector);
         }},
        {"no listed connection", RT_ERROR_NETWORK_CONNECTION_RESET,
         [](ClientStack& c) {
             c.Up();
             c.FromServer(ConnResp(RT_ERROR_NETWORK_CONNECTION_RESET, 0, 0, 0));
         }},
        {"attributes not offered", RT_ERROR_NETWORK_INVALID_CONNECT_PDU,
         [](ClientStack& c) {
             c.Up();
             c.FromServer(ConnResp(RT_ERROR_NETWORK_INVALID_CONNECT_PDU, 0, 0, 0));
         }},
        {"no free channel", RT_ERROR_NETWORK_NO_FREE_CHANNEL,
         [](ClientStack& c) {
             c.Up();
             c.FromServer(ConnResp(RT_ERROR_NETWORK_NO_FREE_CHANNEL, 0, 0, 0));
         }},
        {"ticket mismatch", RT_ERROR_NETWORK_TICKET_MISMATCH,
         [](ClientStack& c) {
             c.Up();
             c.FromServer(ConnResp(RT_ERROR_NETWORK_TICKET_MISMATCH, 0, 0, 0));
         }},
        {"link lost before the answer", RT_ERROR_NETWORK_SOCKET_ERROR,
         [](ClientStack& c) {
             c.Up();
             c.LinkLost();
         }},
        {"Disconn instead of an answer", RT_ERROR_NETWORK_CONNECTION_CLOSED,
         [](ClientStack& c) {
             c.Up();
             c.FromServer(Disconn());
         }},
        {"bad bytes instead of an answer", RT_ERROR_NETWORK_INVALID_PDU_TYPE,
         [](ClientStack& c) {
             c.Up();
             // A byte that is no valid PDU type is reported by its own reason, not as a lost link.
             c.FromServer("\x49");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClientStack c;
        ASSERT_TRUE(c.client.Get());
        row.act(c);
        EXPECT_EQ(c.connectSink.reasons, std::vector<int>{row.reason});
        EXPECT_EQ(c.connectSink.transports, std::vector<IRtTransport*>{nullptr});
        EXPECT_EQ(c.Status(), CRtConnRlbTcp::CS_CLOSED);
        EXPECT_TRUE(c.links.empty() || c.Link().refs == 0) << "the link is still held";
        // The one reference left is the stack's own; a second would mean that the client had not
        // let go and the two kept each other alive.
        EXPECT_EQ(c.framing->GetReference(), 1u) << "the client still holds its connector";
        // Runs the clock past the 30-second handshake limit, so a timer left running would show up
        // as a second report.
        c.AdvanceInSteps(60, 10);
        EXPECT_EQ(c.connectSink.reasons.size(), 1u);
    }
}

// A server that accepts TCP and then says nothing: the handshake ends at the caller's connect
// time-out, or after 30 seconds without one, with RT_ERROR_NETWORK_CONNECT_TIMEOUT to the connect's
// sink.
TEST(RlbTcpClientFirstConnect, SilentServerEndsTheHandshakeWith20006AtItsTimeLimit) {
    struct Row {
        long timeout;  // 0: none given
        long limit;
    };
    for (const Row& row : {Row{5, 5}, Row{45, 45}, Row{0, 30}}) {
        SCOPED_TRACE(testing::Message() << "time-out " << row.timeout);
        // Declared before the stack, which is given its address, so that it outlives every use
        // there.
        CRtTimeValue timeout(row.timeout);
        ClientStack c(RT_CONNECTION_TYPE_RLB_TCP, row.timeout ? &timeout : nullptr);
        ASSERT_TRUE(c.client.Get());
        EXPECT_EQ(c.tcpConnector.hadTimeout, row.timeout != 0);
        FakeTransport& link = c.Up();
        // One millisecond short of the limit, 4999 ms for a time-out of 5 s, nothing may be
        // reported; the next millisecond ends the handshake.
        c.AdvanceMs(row.limit * 1000 - 1);
        EXPECT_TRUE(c.connectSink.reasons.empty());
        c.AdvanceMs(1);
        EXPECT_EQ(c.connectSink.reasons, std::vector<int>{RT_ERROR_NETWORK_CONNECT_TIMEOUT});
        // The link is closed with the same reason the sink hears, so the silent server's
        // connection does not stay open.
        EXPECT_EQ(link.disconnects, std::vector<int>{RT_ERROR_NETWORK_CONNECT_TIMEOUT});
    }
}

TEST_F(RlbTcpClient, CancelDuringTheHandshakeDropsTheLinkAndReportsNothing) {
    FakeTransport& link = Up();
    // The caller cancels through the connector it holds, and that has to reach the handshake going
    // on in the client. As it is the caller's own act, the link closes with 0 and no outcome is
    // reported.
    framing->CancelConnect();
    EXPECT_EQ(Status(), CRtConnRlbTcp::CS_CLOSED);
    EXPECT_EQ(link.disconnects, std::vector<int>{0});
    AdvanceInSteps(60, 10);
    EXPECT_TRUE(connectSink.reasons.empty());
}

TEST_F(RlbTcpClient, GetOptionAnswersTheRoundTripAndPassesTheRestToTheLink) {
    Establish();
    uint32_t type = 0;
    ASSERT_EQ(Connection()->GetOption(RT_OPT_TRANSPORT_TYPE, &type), RT_OK);
    // The answer is plain TCP, not the reliable type, because the question goes through to the
    // link below.
    EXPECT_EQ(type, RT_CONNECTION_TYPE_TCP);
    // Starts from a value other than zero, so that the 0 shows the option was really written:
    // there is no average until enough samples have come.
    uint32_t rtt = 99;
    ASSERT_EQ(Connection()->GetOption(RT_OPT_TRANSPORT_RTT, &rtt), RT_OK);
    EXPECT_EQ(rtt, 0u);
}

// A lost link is replaced: a TCP connect 3 s after the loss and after every failure, each with
// 10 s to connect, then a ConnReq for the channel and ticket. The server's ack frees what it
// had; the rest is resent with the data queued meanwhile, and the user sees only the pause.
TEST_F(RlbTcpClient, LostLinkIsReplacedAndTheConnectionResumesWithoutLoss) {
    Establish(7, 0xCAFEBABE);
    FromServer(Data(0x47, 0, "s1") + Data(0x47, 0, "s2"));
    for (const char* text : {"c1", "c2", "c3"}) ASSERT_EQ(Send(Connection(), text), RT_OK);
    // Acknowledges one message, so c1 is freed and c2 and c3 stay held for a resend.
    FromServer(Keepalive(1));

    LinkLost();
    EXPECT_EQ(Status(), CRtConnRlbTcp::CS_WAITING);
    ASSERT_EQ(Send(Connection(), "c4"), RT_OK);
    // Clearing the sink turns it into a marker: it is set again only when the client starts a new
    // TCP connect.
    tcpConnector.sink = nullptr;
    AdvanceMs(2999);
    EXPECT_EQ(tcpConnector.sink, nullptr);
    AdvanceMs(1);
    ASSERT_EQ(tcpConnector.sink, static_cast<IRtAcceptorConnectorSink*>(client.Get()));
    EXPECT_TRUE(tcpConnector.hadTimeout);

    // The failed attempt starts a new wait of 3 s instead of ending the connection.
    tcpConnector.sink->OnConnectIndication(RT_ERROR_NETWORK_CONNECT_TIMEOUT, nullptr,
                                           &tcpConnector);
    tcpConnector.sink = nullptr;
    AdvanceMs(2999);
    EXPECT_EQ(tcpConnector.sink, nullptr);
    AdvanceMs(1);
    ASSERT_TRUE(tcpConnector.sink);

    FakeTransport& link = Up();
    // The channel 7, the ack 2 for s1 and s2, and the ticket CAFEBABE travel with the low byte
    // first: 07 00, 02 00, BE BA FE CA.
    EXPECT_EQ(ToHex(link.wire), "41 1E 00 07 00 02 00 BE BA FE CA");
    EXPECT_EQ(Status(), CRtConnRlbTcp::CS_RECONNECT_HANDSHAKE);
    link.wire.clear();
    // The server's ack is 1, which covers c1 alone, so c2 and c3 are resent and c4, queued during
    // the break, follows them in order.
    FromServer(ConnResp(0, 7, 1, 0xCAFEBABE));
    EXPECT_EQ(Status(), CRtConnRlbTcp::CS_HANDSHAKE_OK);
    std::vector<WirePdu> out = Pdus(link.wire);
    ASSERT_EQ(Types(out), (std::vector<unsigned>{0x47, 0x47, 0x47}));
    EXPECT_EQ(out[0].payload + out[1].payload + out[2].payload, "c2c3c4");
    EXPECT_EQ(out[0].ack, 2);

    EXPECT_TRUE(user.disconnects.empty());
    // Resuming is not a new connect: the connect's sink still has only its first report.
    EXPECT_EQ(connectSink.reasons.size(), 1u);
    EXPECT_EQ(user.messages, (std::vector<std::string>{"s1", "s2"}));
}

TEST_F(RlbTcpClient, LinkLostDuringTheReconnectHandshakeTriesAgain3SecondsLater) {
    Establish();
    LinkLost();
    Advance(3);
    Up();
    tcpConnector.sink = nullptr;
    // Once a connection has been established, losing the link in the middle of a handshake is only
    // another failed attempt, unlike in the first handshake, where it is the final outcome.
    LinkLost();
    EXPECT_EQ(Status(), CRtConnRlbTcp::CS_WAITING);
    AdvanceMs(2999);
    EXPECT_EQ(tcpConnector.sink, nullptr);
    AdvanceMs(1);
    EXPECT_TRUE(tcpConnector.sink);
    EXPECT_TRUE(user.disconnects.empty());
}

// The window is 30 s from the loss: when it closes the attempt is cancelled and the user hears
// RT_ERROR_NETWORK_CONNECT_TIMEOUT, once.
TEST_F(RlbTcpClient, LinkDownPastTheWindowEndsWith20006Once) {
    Establish();
    LinkLost();
    // Nine attempts, at 3, 6 and so on up to 27 s after the loss. The first eight fail at once and
    // the ninth is left open, so the window closes on an attempt that has to be cancelled.
    for (int second = 3; second < 30; second += 3) {
        tcpConnector.sink = nullptr;
        Advance(3);
        ASSERT_TRUE(tcpConnector.sink) << "attempt at " << second << " s";
        // The last attempt is still connecting when the window closes.
        if (second < 27)
            tcpConnector.sink->OnConnectIndication(RT_ERROR_NETWORK_CONNECT_FAILED, nullptr,
                                                   &tcpConnector);
        ASSERT_TRUE(user.disconnects.empty());
    }
    int cancels = tcpConnector.cancels;
    LogCapture log;
    Advance(3);
    EXPECT_EQ(user.disconnects, std::vector<int>{RT_ERROR_NETWORK_CONNECT_TIMEOUT});
    EXPECT_GT(tcpConnector.cancels, cancels);
    EXPECT_TRUE(log.InfoHas("CRtConnRlbTcpClient::OnTimer, reconnecting timeout! status=3"));
    EXPECT_EQ(Send(Connection(), "late"), RT_ERROR_NOT_AVAILABLE);
    // Time goes on well past the window, to show that neither another attempt nor the closed
    // window reports a second end.
    AdvanceInSteps(60, 3);
    EXPECT_EQ(user.disconnects.size(), 1u);
}

TEST_F(RlbTcpClient, RefusedResumptionEndsTheConnectionWithTheServersReason) {
    Establish();
    LinkLost();
    Advance(3);
    Up();
    // An answer that refuses is final even inside the 30-second window: the client does not wait
    // and try again, and the user gets the reason from the answer unchanged.
    FromServer(ConnResp(RT_ERROR_NETWORK_TICKET_MISMATCH, 0, 0, 0));
    EXPECT_EQ(user.disconnects, std::vector<int>{RT_ERROR_NETWORK_TICKET_MISMATCH});
    EXPECT_EQ(Status(), CRtConnRlbTcp::CS_CLOSED);
}

TEST(RlbTcpClientPackage, WithoutTheReconnectAttributeALostLinkEndsTheConnection) {
    ClientStack c(RT_CONNECTION_TYPE_PKG_TCP);
    ASSERT_TRUE(c.client.Get());
    c.Establish();
    // Forgets the sink of the first connect, so that it stays null unless a second connect is
    // started.
    c.tcpConnector.sink = nullptr;
    c.LinkLost();
    // The user hears of the loss at once, with the link's own reason, as there is no window in
    // which the connection could come back.
    EXPECT_EQ(c.user.disconnects, std::vector<int>{RT_ERROR_NETWORK_SOCKET_ERROR});
    c.AdvanceInSteps(10, 1);
    EXPECT_EQ(c.tcpConnector.sink, nullptr);
    EXPECT_EQ(c.Status(), CRtConnRlbTcp::CS_CLOSED);
}

TEST_F(RlbTcpClient, ServerDisconnEndsTheConnectionWith20003) {
    Establish();
    FromServer(Disconn());
    EXPECT_EQ(user.disconnects, std::vector<int>{RT_ERROR_NETWORK_CONNECTION_CLOSED});
    EXPECT_EQ(Status(), CRtConnRlbTcp::CS_CLOSED);
}

TEST_F(RlbTcpClient, OwnDisconnectSendsDisconnAndReportsNothing) {
    Establish();
    ASSERT_EQ(Send(Connection(), "last"), RT_OK);
    ASSERT_EQ(Connection()->Disconnect(0), RT_OK);
    // The data leaves before the Disconn (43), so the server has the last message before it is
    // told of the end.
    EXPECT_EQ(Types(Pdus(Link().wire)), (std::vector<unsigned>{0x47, 0x43}));
    EXPECT_EQ(Link().disconnects, std::vector<int>{0});
    EXPECT_TRUE(user.disconnects.empty());
    EXPECT_EQ(framing->GetReference(), 1u);
}

TEST(RlbTcpClientRtt, BagStoresCappedSamplesAndAveragesOnlyWhenFull) {
    struct Row {
        std::vector<uint32_t> samples;
        std::vector<uint32_t> stored;
        uint32_t rtt;
    };
    // A sample is cut to twice the one before plus 2: after 10, 50 becomes 22, and after 0, 7
    // becomes 2. Fewer than 15 samples give 0. With 15 tens the sum is 12 * 10 + 3 * 30 = 210, and
    // 210 / 22 is rounded down to 9.
    const Row rows[] = {
        {{10, 50}, {10, 22}, 0},
        {{0, 7}, {0, 2}, 0},
        {std::vector<uint32_t>(14, 10), std::vector<uint32_t>(14, 10), 0},
        {std::vector<uint32_t>(15, 10), std::vector<uint32_t>(15, 10), 9},
        // The oldest goes; the newest three count three times: (12 * 10 + 3 * 60) / 22.
        {{99, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 20, 20},
         {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 20, 20},
         13},
    };
    for (const Row& row : rows) {
        CRtConnRlbTcpClient::RttBag bag;
        for (uint32_t sample : row.samples) bag.put(sample);
        EXPECT_EQ(std::vector<uint32_t>(bag.Samples().begin(), bag.Samples().end()), row.stored);
        EXPECT_EQ(bag.get(), row.rtt);
    }
}

// Every keep-alive tick probes with the client's millisecond clock; fifteen echoes 10 ms
// later give a round trip of 9 ms.
TEST_F(RlbTcpClient, KeepaliveTicksProbeTheRoundTrip) {
    Establish();
    for (int probe = 0; probe < 15; ++probe) {
        Advance(30);
        std::vector<WirePdu> out = Pdus(Link().wire);
        // Empties the wire each round, so that the last PDU found next time is a new probe and not
        // an old one.
        Link().wire.clear();
        ASSERT_FALSE(out.empty());
        ASSERT_EQ(out.back().type, 0x48u);
        EXPECT_EQ(out.back().value, static_cast<uint32_t>(GetTickCountEx()));
        AdvanceMs(10);
        // The echo returns the probe's own clock value, and the client gets the sample by
        // comparing it with its clock 10 ms later. Fifteen samples of 10 just fill the bag.
        FromServer(Rtt(out.back().value));
    }
    uint32_t rtt = 0;
    ASSERT_EQ(Connection()->GetOption(RT_OPT_TRANSPORT_RTT, &rtt), RT_OK);
    EXPECT_EQ(rtt, 9u);
}

TEST_F(RlbTcpClient, ConnReqFromTheServerEndsTheConnectionWith20025) {
    Establish(3, 77);
    LogCapture log;
    // Once the handshake is over a ConnReq has no place here. Its channel 9 must not replace the
    // agreed 3, and the type=65 in the log is 0x41 in decimal.
    FromServer(ConnReq(0x1E, 9, 0, 5));
    EXPECT_EQ(user.disconnects, std::vector<int>{RT_ERROR_NETWORK_INVALID_PDU_TYPE});
    EXPECT_EQ(client->GetChannel(), 3);
    EXPECT_TRUE(log.ErrorHas("CRtConnRlbTcp::OnReceive, unexpected pdu type=65 status=5"));
}

}  // namespace

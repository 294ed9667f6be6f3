// What the two sides of the reliable TCP connection share, seen through an established server
// connection over a scripted link: message framing in any cut of the stream, the data types and
// acks it sends, the ack a one-way stream forces, the gathering of sends, flow control, keep-alives
// and the idle time-out, options, and the end of the connection on input outside the protocol.
#include "util/network/RtConnRlbTcp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/RtRlbTcpTestStacks.h"

using namespace rlbtcptest;

namespace {

// An established connection of the full attribute set, its ConnResp cleared from the wire.
struct Established : ServerStack {
    explicit Established(uint16_t aAttr = 0x1E, uint32_t aAcceptorType = RT_CONNECTION_TYPE_RLB_TCP)
        : ServerStack(aAcceptorType), link(Open(aAttr)) {
        link.wire.clear();
        conn = Connection();
    }
    void In(const std::string& aBytes) { FromClient(link, aBytes); }
    std::vector<WirePdu> Out() const { return Pdus(link.wire); }

    FakeTransport& link;
    IRtTransport* conn = nullptr;
};

class RlbTcpConn : public testing::Test, public Established {
protected:
    void SetUp() override { ASSERT_TRUE(conn); }
};

// Three messages, an ack-carrying unacknowledged one and a keep-alive between them: cut in two
// at every byte, the stream gives the same messages, whole and in order.
TEST(RlbTcpConnFraming, MessagesKeepTheirBoundariesWhereverTheStreamIsCut) {
    const std::string stream = Data(0x47, 0, "first") + Keepalive(0) + Data(0x46, 0, "2") +
                               Data(0x47, 0, std::string(300, 'x'));
    const std::vector<std::string> expected = {"first", "2", std::string(300, 'x')};
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        Established c;
        ASSERT_TRUE(c.conn);
        if (cut > 0) c.In(stream.substr(0, cut));
        if (cut < stream.size()) c.In(stream.substr(cut));
        ASSERT_EQ(c.user.messages, expected) << "cut at " << cut;
        EXPECT_TRUE(c.user.disconnects.empty());
    }
}

// The data type follows the acknowledgement attribute and the need-ack flag; every PDU carries
// the count of acknowledged PDUs received so far.
TEST(RlbTcpConnSend, DataTypeFollowsTheAttributesAndCarriesTheReceivedCount) {
    struct Row {
        uint16_t attr;
        int needAck;
        unsigned type;
    };
    const Row rows[] = {{0x1E, 1, 0x47}, {0x1E, 0, 0x46}, {0x06, 1, 0x45}, {0x06, 0, 0x45}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "attr=" << row.attr << " needAck=" << row.needAck);
        Established c(row.attr);
        ASSERT_TRUE(c.conn);
        c.In(Data(0x47, 0, "a") + Data(0x47, 0, "b") + Data(0x46, 0, "c"));
        ASSERT_EQ(Send(c.conn, "payload", 1, row.needAck), RT_OK);
        std::vector<WirePdu> out = c.Out();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].type, row.type);
        EXPECT_EQ(out[0].payload, "payload");
        if (row.type != 0x45) {
            EXPECT_EQ(out[0].ack, 2);
        }
    }
}

TEST_F(RlbTcpConn, SendResultsForEmptyClosedAndOversizedMessages) {
    EXPECT_EQ(Send(conn, ""), RT_OK);
    EXPECT_TRUE(link.wire.empty());
    EXPECT_EQ(Send(conn, std::string(CRtConnRlbTcpPduData::MAX_PAYLOAD_LENGTH + 1, 'z')),
              RT_ERROR_INVALID_ARG);
    EXPECT_TRUE(link.wire.empty());
    conn->Disconnect(0);
    EXPECT_EQ(Send(conn, "late"), RT_ERROR_NOT_AVAILABLE);
}

// A one-way stream: more than 4096 acknowledged payload bytes received without anything sent
// answer with a keep-alive carrying the count, and the byte count starts again.
TEST_F(RlbTcpConn, MoreThan4096AcknowledgedBytesReceivedAnswerWithAKeepalive) {
    In(Data(0x47, 0, std::string(4000, 'a')) + Data(0x47, 0, std::string(96, 'b')));
    EXPECT_TRUE(link.wire.empty());
    In(Data(0x47, 0, "c"));
    std::vector<WirePdu> out = Out();
    ASSERT_EQ(Types(out), std::vector<unsigned>{0x44});
    EXPECT_EQ(out[0].ack, 3);

    link.wire.clear();
    In(Data(0x47, 0, std::string(4096, 'd')));
    EXPECT_TRUE(link.wire.empty());
    // Unacknowledged-type data does not count.
    In(Data(0x46, 0, std::string(5000, 'e')));
    EXPECT_TRUE(link.wire.empty());
    In(Data(0x47, 0, "f"));
    EXPECT_EQ(Types(Out()), std::vector<unsigned>{0x44});
}

// An ack that is due never waits for the gathering to end: the data gathered behind a message
// that left goes at once and carries it, instead of a keep-alive.
TEST_F(RlbTcpConn, GatheredDataCarriesADueAckAtOnceInsteadOfAKeepalive) {
    ASSERT_EQ(Send(conn, "first", 0), RT_OK);
    link.wire.clear();
    ASSERT_EQ(Send(conn, "later", 0), RT_OK);
    EXPECT_TRUE(link.wire.empty()) << "gathered until the turn ends";
    In(Data(0x47, 0, std::string(5000, 'a')));
    std::vector<WirePdu> out = Out();
    ASSERT_EQ(Types(out), std::vector<unsigned>{0x47});
    EXPECT_EQ(out[0].payload, "later");
    EXPECT_EQ(out[0].ack, 1);
    link.wire.clear();
    AdvanceMs(0);
    EXPECT_TRUE(link.wire.empty());
}

// A delivery of several acknowledged PDUs is answered once it is read, by one keep-alive that
// acks all of it: the sender gets back at once all the room its write took.
TEST_F(RlbTcpConn, OneDeliveryIsAnsweredByOneKeepaliveForAllOfIt) {
    In(Data(0x47, 0, std::string(3000, 'a')) + Data(0x47, 0, std::string(3000, 'b')) +
       Data(0x47, 0, std::string(3000, 'c')));
    std::vector<WirePdu> out = Out();
    ASSERT_EQ(Types(out), std::vector<unsigned>{0x44});
    EXPECT_EQ(out[0].ack, 3);
    EXPECT_EQ(user.messages.size(), 3u);
}

// Without send-now nothing waits for a timer: a lone message leaves at once, and those handed
// in behind it in the same turn leave together in one write at the next turn.
TEST_F(RlbTcpConn, DataWithoutSendNowLeavesAtOnceAndWhatFollowsInOneWriteNextTurn) {
    int writesBefore = link.sends;
    ASSERT_EQ(Send(conn, "one", 0), RT_OK);
    EXPECT_EQ(link.sends, writesBefore + 1);
    ASSERT_EQ(Out().size(), 1u);
    for (const char* text : {"two", "three"}) ASSERT_EQ(Send(conn, text, 0), RT_OK);
    EXPECT_EQ(Out().size(), 1u) << "gathered until the turn ends";
    AdvanceMs(0);
    std::vector<WirePdu> out = Out();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].payload + out[1].payload + out[2].payload, "onetwothree");
    EXPECT_EQ(link.sends, writesBefore + 2);
    // The next turn's first message leaves at once again.
    ASSERT_EQ(Send(conn, "four", 0), RT_OK);
    EXPECT_EQ(Out().size(), 4u);
    // A send-now message goes at once and takes what gathered with it.
    ASSERT_EQ(Send(conn, "five", 0), RT_OK);
    ASSERT_EQ(Send(conn, "six", 1), RT_OK);
    EXPECT_EQ(Out().size(), 6u);
    EXPECT_EQ(link.sends, writesBefore + 4);
}

// While more than the peer acks at a time waits for its ack, a burst is under way: a message
// without send-now gathers with what follows it in the turn instead of leaving alone. Once the
// ack has come, the next one leaves at once again.
TEST_F(RlbTcpConn, WhileAnAckIsOwedMessagesGatherToTheTurnsEnd) {
    ASSERT_EQ(Send(conn, std::string(5000, 'x')), RT_OK);
    int writesBefore = link.sends;
    for (const char* text : {"one", "two"}) ASSERT_EQ(Send(conn, text, 0), RT_OK);
    EXPECT_EQ(link.sends, writesBefore);
    AdvanceMs(0);
    EXPECT_EQ(link.sends, writesBefore + 1);
    std::vector<WirePdu> out = Out();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].payload + out[2].payload, "onetwo");
    In(Keepalive(3));
    ASSERT_EQ(Send(conn, "three", 0), RT_OK);
    EXPECT_EQ(link.sends, writesBefore + 2);
    EXPECT_EQ(Out().size(), 4u);
}

// The byte limit counts unacknowledged data: once full, sends are refused until the peer's ack
// frees room, and then the user hears one OnSend.
TEST_F(RlbTcpConn, FullBufferRefusesUntilAnAckFreesRoomThenOneOnSend) {
    uint32_t max = 10;
    ASSERT_EQ(conn->SetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &max), RT_OK);
    ASSERT_EQ(Send(conn, "0123456789"), RT_OK);
    EXPECT_EQ(Send(conn, "x"), RT_ERROR_PARTIAL_DATA);
    EXPECT_EQ(Send(conn, "x"), RT_ERROR_PARTIAL_DATA);
    EXPECT_EQ(user.sendReady, 0);
    In(Keepalive(1));
    EXPECT_EQ(user.sendReady, 1);
    EXPECT_EQ(Send(conn, "x"), RT_OK);
    In(Keepalive(2));
    EXPECT_EQ(user.sendReady, 1);
}

// A socket that takes only part of the bytes: the rest waits, later data queues behind it, and
// the transport's OnSend carries on in order.
TEST_F(RlbTcpConn, BlockedTransportKeepsOrderAndResumesOnItsOnSend) {
    link.budget = 4;
    ASSERT_EQ(Send(conn, "first"), RT_OK);
    ASSERT_EQ(Send(conn, "second"), RT_OK);
    link.budget = ~0u;
    link.sink->OnSend(&link, nullptr);
    std::vector<WirePdu> out = Out();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].payload, "first");
    EXPECT_EQ(out[1].payload, "second");
}

// Sends gather while the transport holds back part of a write; its OnSend then writes the rest
// and everything gathered in one call.
TEST_F(RlbTcpConn, WhatGathersBehindAPendingWriteLeavesWithItsRestInOneWrite) {
    link.budget = 4;
    ASSERT_EQ(Send(conn, "first", 0), RT_OK);
    for (const char* text : {"second", "third"}) ASSERT_EQ(Send(conn, text, 0), RT_OK);
    int writesBefore = link.sends;
    link.budget = ~0u;
    link.sink->OnSend(&link, nullptr);
    EXPECT_EQ(link.sends, writesBefore + 1);
    std::vector<WirePdu> out = Out();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].payload + out[1].payload + out[2].payload, "firstsecondthird");
}

// Established with keep-alives: a tick that finds nothing sent sends a keep-alive; a link
// that brings nothing for 300 seconds ends with RT_ERROR_NETWORK_CONNECT_TIMEOUT, once.
TEST_F(RlbTcpConn, IdleLinkGetsKeepalivesAndEndsAfter300SilentSeconds) {
    Advance(30);
    EXPECT_EQ(Types(Out()), std::vector<unsigned>{0x44});
    link.wire.clear();
    ASSERT_EQ(Send(conn, "busy"), RT_OK);
    Advance(30);
    EXPECT_EQ(Types(Out()), std::vector<unsigned>{0x47});
    // The ConnReq counted as received at the first tick; the tenth silent tick ends it.
    for (int tick = 3; tick <= 10; ++tick) {
        Advance(30);
        ASSERT_TRUE(user.disconnects.empty()) << "tick " << tick;
    }
    LogCapture log;
    Advance(30);
    EXPECT_EQ(user.disconnects, std::vector<int>{RT_ERROR_NETWORK_CONNECT_TIMEOUT});
    EXPECT_TRUE(log.InfoHas("CRtConnRlbTcpServer::OnTimer, connection idle timeout! time=300"));
    Advance(300);
    EXPECT_EQ(user.disconnects.size(), 1u);
}

TEST_F(RlbTcpConn, AnythingReceivedEachIntervalKeepsTheLinkOpen) {
    for (int tick = 0; tick < 40; ++tick) {
        In(Keepalive(0));
        Advance(30);
    }
    EXPECT_TRUE(user.disconnects.empty());
}

TEST(RlbTcpConnKeepalive, WithoutTheKeepaliveAttributeNoTickRuns) {
    Established c(0x1A);  // acknowledgements and reconnection, no keep-alive
    ASSERT_TRUE(c.conn);
    c.AdvanceInSteps(600, 30);
    EXPECT_TRUE(c.link.wire.empty());
    EXPECT_TRUE(c.user.disconnects.empty());
}

TEST_F(RlbTcpConn, KeepaliveIntervalOptionRestartsTheTimerAndRefusesZero) {
    uint16_t interval = 5;
    ASSERT_EQ(conn->SetOption(RT_OPT_TRANSPORT_KEEPALIVE_INTERVAL, &interval), RT_OK);
    Advance(5);
    EXPECT_EQ(Types(Out()), std::vector<unsigned>{0x44});
    uint16_t zero = 0;
    EXPECT_EQ(conn->SetOption(RT_OPT_TRANSPORT_KEEPALIVE_INTERVAL, &zero), RT_ERROR_INVALID_ARG);
    uint16_t read = 0;
    ASSERT_EQ(conn->GetOption(RT_OPT_TRANSPORT_KEEPALIVE_INTERVAL, &read), RT_OK);
    EXPECT_EQ(read, 5);
}

TEST_F(RlbTcpConn, OptionsOfTheConnectionAndOfItsLink) {
    uint32_t type = 0;
    ASSERT_EQ(conn->GetOption(RT_OPT_TRANSPORT_TYPE, &type), RT_OK);
    EXPECT_EQ(type, RT_CONNECTION_TYPE_RLB_TCP);
    uint32_t max = 0;
    ASSERT_EQ(conn->GetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &max), RT_OK);
    EXPECT_EQ(max, 8192u);
    // Anything else is the link's; without a link, RT_ERROR_NOT_AVAILABLE.
    int handle = 0;
    EXPECT_EQ(conn->GetOption(RT_OPT_TRANSPORT_HANDLE, &handle), RT_ERROR_INVALID_ARG);
    conn->Disconnect(0);
    EXPECT_EQ(conn->GetOption(RT_OPT_TRANSPORT_HANDLE, &handle), RT_ERROR_NOT_AVAILABLE);
}

// Input outside the protocol ends the connection with RT_ERROR_NETWORK_INVALID_PDU_TYPE: the user
// hears it once, the link is disconnected with it, and a log line says why; nothing after the bad
// bytes is delivered.
TEST(RlbTcpConnBadInput, InputOutsideTheProtocolEndsTheConnectionWith20025) {
    struct Row {
        const char* name;
        std::string bytes;
        const char* logLine;
    };
    const Row rows[] = {
        {"type 0x40", "\x40", "CRtConnRlbTcp::OnReceive, invalid pdu type=64"},
        {"type 0x49", "\x49", "CRtConnRlbTcp::OnReceive, invalid pdu type=73"},
        {"type 0x00", std::string(1, '\0'), "CRtConnRlbTcp::OnReceive, invalid pdu type=0"},
        {"payload above the limit",
         "\x47" + Le16(0) + Le32(CRtConnRlbTcpPduData::MAX_PAYLOAD_LENGTH + 1),
         "CRtConnRlbTcp::OnReceive, invalid pdu length=16777217"},
        {"second ConnReq", ConnReq(0x1E, 0, 0, 0),
         "CRtConnRlbTcp::OnReceive, unexpected pdu type=65 status=5"},
        {"ConnResp to a server", ConnResp(0, 1, 0, 0),
         "CRtConnRlbTcp::OnReceive, unexpected pdu type=66 status=5"},
        {"empty data", Data(0x47, 0, ""), "CRtConnRlbTcp::OnReceive, empty data pdu, type=71"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Established c;
        ASSERT_TRUE(c.conn);
        LogCapture log;
        c.In(Data(0x47, 0, "before") + row.bytes + Data(0x47, 0, "after"));
        EXPECT_EQ(c.user.messages, std::vector<std::string>{"before"});
        EXPECT_EQ(c.user.disconnects, std::vector<int>{RT_ERROR_NETWORK_INVALID_PDU_TYPE});
        EXPECT_EQ(c.link.disconnects, std::vector<int>{RT_ERROR_NETWORK_INVALID_PDU_TYPE});
        EXPECT_TRUE(log.ErrorHas(row.logLine)) << log.Error();
        // The peer is told with a Disconn behind what was already sent.
        EXPECT_EQ(Types(c.Out()).back(), 0x43u);
        EXPECT_EQ(Send(c.conn, "x"), RT_ERROR_NOT_AVAILABLE);
    }
}

}  // namespace

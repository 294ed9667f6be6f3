// A reliable TCP client and server from the connection manager on 127.0.0.1, with a relay
// between them that the test cuts:
// both directions stream messages while the link breaks, and not one acknowledged message is
// lost or repeated; a link down past the 30-second window ends both sides with
// RT_ERROR_NETWORK_CONNECT_TIMEOUT once; a server that accepts TCP and stays silent ends the
// connect at its time-out; requests and answers sent without send-now wait for no timer; a PDU
// cut short ends the link of either side at the no-progress time-out. The clock is in the test's
// hand, so the reconnect delay and the windows pass without waiting.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "support/ConnectTestUtil.h"
#include "support/CuttingTcpRelay.h"
#include "support/FakeClock.h"
#include "support/NetworkTestUtil.h"
#include "support/RtRlbTcpTestStacks.h"
#include "util/framework/RtInetAddr.h"
#include "util/network/RtConnRlbTcpClient.h"
#include "util/network/RtConnectionManager.h"
#include "util/network/RtPeerLimits.h"

using namespace nettest;

namespace {

// The numbered messages of one direction, 4 bytes to 64 KiB, each telling its place and its
// content apart. Only their sizes are kept: each message is made when it is sent and again
// when it is checked on arrival, so that a run holds kilobytes instead of the two streams'
// 128 MiB (several times that under a sanitizer), and many copies fit on one machine at once.
class MessageStream {
public:
    MessageStream(size_t aCount, unsigned aSeed) : m_nSeed(aSeed) {
        std::mt19937 random(aSeed);
        std::uniform_int_distribution<size_t> size(4, 64 * 1024);
        for (size_t i = 0; i < aCount; ++i) m_Sizes.push_back(size(random));
    }

    size_t Count() const { return m_Sizes.size(); }
    std::string At(size_t aIndex) const {
        const uint32_t number = static_cast<uint32_t>(aIndex);
        return std::string(reinterpret_cast<const char*>(&number), 4) +
               Pattern(m_Sizes[aIndex] - 4, static_cast<unsigned>(aIndex + m_nSeed));
    }
    bool Is(size_t aIndex, const std::string& aText) const {
        return aIndex < Count() && aText.size() == m_Sizes[aIndex] && aText == At(aIndex);
    }

private:
    std::vector<size_t> m_Sizes;
    unsigned m_nSeed;
};

// One end of the connection on the network thread: sends its stream as fast as the connection
// takes it and checks what arrives against the stream the other end sends. The test reads it
// under the lock.
class Peer : public IRtAcceptorConnectorSink, public IRtTransportSink {
public:
    Peer(const MessageStream& aOutgoing, const MessageStream& aExpected)
        : m_Outgoing(aOutgoing), m_Expected(aExpected) {}

    void OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtAcceptorConnectorId*) override {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_ConnectReasons.push_back(aReason);
        }
        if (aReason != RT_OK || conn.Get()) return;
        conn = aTrpt;
        conn->OpenWithSink(this);
        Pump();
    }
    void OnReceive(CRtMessageBlock& aData, IRtTransport*, CRtTransportParameter*) override {
        std::string text = aData.FlattenChained();
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_nInOrder == m_nReceived && m_Expected.Is(m_nReceived, text)) ++m_nInOrder;
            ++m_nReceived;
        }
        if (answer) answer(conn.Get(), text);
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override { Pump(); }
    void OnDisconnect(int aReason, IRtTransport*) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Disconnects.push_back(aReason);
    }

    size_t ReceivedCount() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_nReceived;
    }
    // The messages received before the first that was not the one expected there, or all.
    size_t ReceivedInOrder() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_nInOrder;
    }
    std::vector<int> Disconnects() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Disconnects;
    }
    std::vector<int> ConnectReasons() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_ConnectReasons;
    }
    bool Connected() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return !m_ConnectReasons.empty() && m_ConnectReasons[0] == RT_OK;
    }
    int SendFailures() const { return m_nSendFailures; }

    // Network thread.
    CRtAutoPtr<IRtTransport> conn;
    // Called on the network thread with each message received; set before the connect.
    std::function<void(IRtTransport*, const std::string&)> answer;

private:
    void Pump() {
        while (m_nNext < m_Outgoing.Count()) {
            // Made once however often the connection is full; it copies what it takes.
            if (m_nMade != m_nNext) {
                m_Next = m_Outgoing.At(m_nNext);
                m_nMade = m_nNext;
            }
            CRtMessageBlock block(static_cast<unsigned>(m_Next.size()), m_Next.data(),
                                  CRtMessageBlock::EXTERNAL_DATA,
                                  static_cast<unsigned>(m_Next.size()));
            RtResult rv = conn->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 1);
            if (rv == RT_ERROR_PARTIAL_DATA) return;
            if (rv != RT_OK) {
                ++m_nSendFailures;
                return;
            }
            ++m_nNext;
        }
    }

    const MessageStream& m_Outgoing;
    const MessageStream& m_Expected;
    size_t m_nNext = 0;
    std::string m_Next;
    size_t m_nMade = SIZE_MAX;
    std::atomic<int> m_nSendFailures{0};

    std::mutex m_Mutex;
    std::vector<int> m_ConnectReasons;
    size_t m_nReceived = 0;
    size_t m_nInOrder = 0;
    std::vector<int> m_Disconnects;
};

class RlbTcpLoopback : public testing::Test {
protected:
    static constexpr size_t kMessages = 2000;

    explicit RlbTcpLoopback(size_t aMessages = kMessages)
        : clientOut(aMessages, 1),
          serverOut(aMessages, 2),
          client(clientOut, serverOut),
          server(serverOut, clientOut) {}

    void SetUp() override {
        // A write to a link the relay has just closed must not end the process.
        signal(SIGPIPE, SIG_IGN);
        unsigned short port = FreeLoopbackPort();
        listenPort = port;
        RtResult rv = RT_ERROR_FAILURE;
        OnNetwork([&] {
            rv = CRtConnectionManager::Instance()->CreateConnectionServer(
                RT_CONNECTION_TYPE_RLB_TCP, acceptor.ParaOut());
            if (rv == RT_OK) rv = acceptor->StartListen(&server, CRtInetAddr("127.0.0.1", port));
        });
        ASSERT_EQ(rv, RT_OK);
        relay.reset(new CuttingTcpRelay(port));
        ASSERT_NE(relay->Port(), 0);
    }
    void TearDown() override {
        OnNetwork([&] {
            for (Peer* peer : {&client, &server}) {
                if (peer->conn.Get()) peer->conn->Disconnect(0);
                peer->conn = nullptr;
            }
            if (connector.Get()) connector->CancelConnect();
            connector = nullptr;
            if (acceptor.Get()) acceptor->StopListen(0);
            acceptor = nullptr;
        });
        // The deferred deletions run on the next turns, while the test's clock still stands.
        Poke();
        Poke();
        relay.reset();
    }

    // Starts the client's connect to a port of 127.0.0.1, the relay's unless told otherwise.
    void Connect(unsigned short aPort, long aTimeoutSec = 5) {
        RtResult rv = RT_ERROR_FAILURE;
        OnNetwork([&] {
            rv = CRtConnectionManager::Instance()->CreateConnectionClient(
                RT_CONNECTION_TYPE_RLB_TCP, connector.ParaOut());
            CRtTimeValue timeout(aTimeoutSec);
            if (rv == RT_OK)
                connector->AsycConnect(&client, CRtInetAddr("127.0.0.1", aPort), &timeout);
        });
        ASSERT_EQ(rv, RT_OK);
    }
    void ConnectBoth() {
        Connect(relay->Port());
        ASSERT_TRUE(WaitUntil([&] { return client.Connected() && server.Connected(); }));
    }

    // Two turns of the network thread's loop: whatever the clock made due has fired.
    static void Poke() {
        OnNetwork([] {});
        OnNetwork([] {});
    }
    void Advance(long aSeconds) {
        clock.Advance(CRtTimeValue(aSeconds));
        Poke();
    }
    static unsigned short StatusOf(Peer& aPeer) {
        unsigned short status = 0;
        OnNetwork([&] {
            if (aPeer.conn.Get())
                status = static_cast<CRtConnRlbTcp*>(aPeer.conn.Get())->GetStatus();
        });
        return status;
    }
    bool BothWaiting() {
        return StatusOf(client) == CRtConnRlbTcp::CS_WAITING &&
               StatusOf(server) == CRtConnRlbTcp::CS_WAITING;
    }

    FakeClock clock;
    MessageStream clientOut;
    MessageStream serverOut;
    Peer client;
    Peer server;
    std::unique_ptr<CuttingTcpRelay> relay;
    unsigned short listenPort = 0;  // the server's own, behind the relay
    // Network thread.
    CRtAutoPtr<IRtAcceptor> acceptor;
    CRtAutoPtr<IRtConnector> connector;
};

// The link is cut twice while messages of up to 64 KiB stream both ways; each time the client
// comes back 3 s later and the server resumes the same connection. Every message arrives once,
// in order, and neither user hears of the breaks.
TEST_F(RlbTcpLoopback, CutLinksLoseAndRepeatNoMessageInEitherDirection) {
    ConnectBoth();
    // A third of the messages is some 20 MiB each way, which a sanitized build on a loaded
    // machine may take longer to carry than any fixed deadline: the waits fail on a stall.
    auto serverGot = [&] { return server.ReceivedCount(); };
    auto arrived = [&] { return server.ReceivedCount() + client.ReceivedCount(); };
    for (size_t cutAt : {kMessages / 3, 2 * kMessages / 3}) {
        ASSERT_TRUE(WaitWhileProgressing([&] { return serverGot() >= cutAt; }, serverGot))
            << serverGot() << " of " << cutAt << " at the server";
        ASSERT_TRUE(relay->Cut());
        ASSERT_TRUE(WaitUntil([&] { return StatusOf(client) == CRtConnRlbTcp::CS_WAITING; }));
        Advance(CRtConnRlbTcpClient::RECONNECT_DELAY);
    }
    ASSERT_TRUE(WaitWhileProgressing(
        [&] { return server.ReceivedCount() >= kMessages && client.ReceivedCount() >= kMessages; },
        arrived))
        << server.ReceivedCount() << " at the server, " << client.ReceivedCount()
        << " at the client";

    EXPECT_EQ(server.ReceivedCount(), kMessages);
    EXPECT_EQ(client.ReceivedCount(), kMessages);
    EXPECT_EQ(server.ReceivedInOrder(), kMessages);
    EXPECT_EQ(client.ReceivedInOrder(), kMessages);
    EXPECT_TRUE(client.Disconnects().empty());
    EXPECT_TRUE(server.Disconnects().empty());
    EXPECT_EQ(client.ConnectReasons(), std::vector<int>{RT_OK});
    EXPECT_EQ(server.ConnectReasons(), std::vector<int>{RT_OK});
    EXPECT_EQ(client.SendFailures() + server.SendFailures(), 0);
    EXPECT_EQ(relay->Carried(), 3u);
}

// The path stays broken: every attempt is closed on arrival. 30 s after the loss the client
// gives up and the server stops waiting, each telling its user RT_ERROR_NETWORK_CONNECT_TIMEOUT,
// once.
TEST_F(RlbTcpLoopback, LinkDownPastTheWindowEndsBothSidesWith20006Once) {
    ConnectBoth();
    relay->SetRefusing(true);
    ASSERT_TRUE(relay->Cut());
    ASSERT_TRUE(WaitUntil([&] { return BothWaiting(); }));
    for (long second = 3; second < 30; second += 3) {
        size_t attempts = relay->Accepted();
        Advance(3);
        ASSERT_TRUE(WaitUntil([&] {
            return relay->Accepted() > attempts && StatusOf(client) == CRtConnRlbTcp::CS_WAITING;
        })) << "attempt at "
            << second << " s";
        ASSERT_TRUE(client.Disconnects().empty());
        ASSERT_TRUE(server.Disconnects().empty());
    }
    Advance(3);
    ASSERT_TRUE(
        WaitUntil([&] { return !client.Disconnects().empty() && !server.Disconnects().empty(); }));
    Advance(60);
    EXPECT_EQ(client.Disconnects(), std::vector<int>{RT_ERROR_NETWORK_CONNECT_TIMEOUT});
    EXPECT_EQ(server.Disconnects(), std::vector<int>{RT_ERROR_NETWORK_CONNECT_TIMEOUT});
}

// A server that accepts the TCP connection and never answers: the connect ends with
// RT_ERROR_NETWORK_CONNECT_TIMEOUT at the caller's time-out instead of waiting for ever.
TEST_F(RlbTcpLoopback, SilentServerEndsTheConnectWith20006AtItsTimeOut) {
    conntest::RawListener silent;
    Connect(silent.port, 5);
    ASSERT_GE(silent.Accept(), 0);
    char connReq[11];
    ASSERT_EQ(recv(silent.accepted[0], connReq, sizeof(connReq), MSG_WAITALL), 11);
    EXPECT_EQ(connReq[0], 0x41);
    Advance(4);
    EXPECT_TRUE(client.ConnectReasons().empty());
    Advance(1);
    ASSERT_TRUE(WaitUntil([&] { return !client.ConnectReasons().empty(); }));
    EXPECT_EQ(client.ConnectReasons(), std::vector<int>{RT_ERROR_NETWORK_CONNECT_TIMEOUT});
    EXPECT_TRUE(conntest::PeerClosed(silent.accepted[0]));
}

// Racing a silent server against the live one: the candidate that completes its handshake
// wins, once, and the silent one is let go.
TEST_F(RlbTcpLoopback, DetectionRaceTakesTheCandidateThatCompletesItsHandshake) {
    conntest::RawListener silent;
    CRtAutoPtr<IRtDetectionConnector> detection;
    RtResult rv = RT_ERROR_FAILURE;
    OnNetwork([&] {
        rv = CRtConnectionManager::Instance()->CreateDetectionConnectionClient(detection.ParaOut());
        if (rv == RT_OK)
            rv = detection->AddConnection(RT_CONNECTION_TYPE_RLB_TCP,
                                          CRtInetAddr("127.0.0.1", silent.port));
        if (rv == RT_OK)
            rv = detection->AddConnection(RT_CONNECTION_TYPE_RLB_TCP,
                                          CRtInetAddr("127.0.0.1", relay->Port()));
        CRtTimeValue timeout(5);
        if (rv == RT_OK)
            detection->StartDetectionConnect(&client, &timeout,
                                             IRtDetectionConnector::DETECT_ALL_AT_ONCE);
    });
    ASSERT_EQ(rv, RT_OK);
    ASSERT_TRUE(WaitUntil([&] { return client.Connected() && server.Connected(); }));
    ASSERT_TRUE(WaitUntil([&] { return server.ReceivedCount() >= 10; }));

    ASSERT_GE(silent.Accept(), 0);
    char connReq[11];
    ASSERT_EQ(recv(silent.accepted[0], connReq, sizeof(connReq), MSG_WAITALL), 11);
    EXPECT_TRUE(conntest::PeerClosed(silent.accepted[0]));
    Advance(10);
    EXPECT_EQ(client.ConnectReasons(), std::vector<int>{RT_OK});
    OnNetwork([&] { detection = nullptr; });
}

}  // namespace

namespace {

// Without send-now, as a protocol's control PDUs are sent.
RtResult SendWithoutSendNow(IRtTransport* aConn, const std::string& aText) {
    if (!aConn) return RT_ERROR_NOT_AVAILABLE;
    CRtMessageBlock block(static_cast<unsigned>(aText.size()), aText.data(),
                          CRtMessageBlock::EXTERNAL_DATA, static_cast<unsigned>(aText.size()));
    return aConn->SendData(block, 0, 0, IRtTransport::DP_MEDIUM, 1);
}

// Both ends only answer what they get.
class RlbTcpExchange : public RlbTcpLoopback {
protected:
    RlbTcpExchange() : RlbTcpLoopback(0) {}
};

}  // namespace

// Requests and answers sent without send-now, each round waiting for the last one's answer. The
// request is long enough that its receiver owes an ack, and the answer is two PDUs, the second
// gathering behind the first. The clock stands still throughout, so nothing may wait for a
// timer: 100 rounds end long before the 20 s they took when such data waited 0.2 s for a flush.
TEST_F(RlbTcpExchange, RequestsAndAnswersWithoutSendNowWaitForNoTimer) {
    constexpr size_t kRounds = 100;
    const std::string request(5000, 'q');
    std::atomic<size_t> rounds{0};
    server.answer = [](IRtTransport* aConn, const std::string&) {
        SendWithoutSendNow(aConn, "answer");
        SendWithoutSendNow(aConn, "done");
    };
    client.answer = [&](IRtTransport* aConn, const std::string& aText) {
        if (aText == "done" && ++rounds < kRounds) SendWithoutSendNow(aConn, request);
    };
    ConnectBoth();
    auto start = std::chrono::steady_clock::now();
    OnNetwork([&] { SendWithoutSendNow(client.conn.Get(), request); });
    ASSERT_TRUE(WaitUntil([&] { return rounds.load() >= kRounds; }, std::chrono::seconds(4)))
        << rounds.load() << " rounds of " << kRounds;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(server.ReceivedCount(), kRounds);
    EXPECT_EQ(client.ReceivedCount(), 2 * kRounds);
    EXPECT_EQ(client.SendFailures() + server.SendFailures(), 0);
}

namespace {

// Reads what the peer sends until it closes the socket; false when the socket's bounded wait ran
// out first.
bool ReadUntilClosed(int aFd) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = recv(aFd, buffer, sizeof(buffer), 0);
        if (got == 0) return true;
        if (got < 0) return false;
    }
}

bool SendAll(int aFd, const std::string& aBytes) {
    return send(aFd, aBytes.data(), aBytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(aBytes.size());
}

// Nothing is sent but what the test writes on its raw end.
class RlbTcpNoProgress : public RlbTcpLoopback {
protected:
    RlbTcpNoProgress() : RlbTcpLoopback(0) {}
};

}  // namespace

// A peer that sends the start of a data PDU and then nothing holds a link, of either side, for
// the no-progress time-out from its last byte, not until the idle time-out five minutes on: the
// user hears RT_ERROR_NETWORK_CONNECTION_LOST once and the socket is closed.
TEST_F(RlbTcpNoProgress, APduCutShortEndsEitherSidesLinkAtTheNoProgressTimeOut) {
    const long timeout = static_cast<long>(RtGetPeerLimits().noProgressSeconds);
    const std::string cut = rlbtcptest::Data(0x46, 0, std::string(100, 'p')).substr(0, 20);
    for (const bool ourServer : {true, false}) {
        SCOPED_TRACE(ourServer ? "our server, their client" : "our client, their server");
        conntest::RawListener theirServer;
        int raw = -1;
        Peer& ours = ourServer ? server : client;
        if (ourServer) {
            raw = conntest::ConnectTo(listenPort);
            ASSERT_GE(raw, 0);
            ASSERT_TRUE(SendAll(raw, rlbtcptest::ConnReq(0x1E, 0, 0, 0)));
            char resp[13];
            ASSERT_EQ(13, recv(raw, resp, sizeof(resp), MSG_WAITALL));
        } else {
            Connect(theirServer.port);
            raw = theirServer.Accept();
            ASSERT_GE(raw, 0);
            char req[11];
            ASSERT_EQ(11, recv(raw, req, sizeof(req), MSG_WAITALL));
            ASSERT_TRUE(SendAll(raw, rlbtcptest::ConnResp(0, 1, 0, 7)));
        }
        ASSERT_TRUE(WaitUntil([&] { return ours.Connected(); }));

        // The bytes are in our socket once sent; two turns of the network thread read them.
        ASSERT_TRUE(SendAll(raw, cut.substr(0, 19)));
        Poke();
        Advance(timeout - 1);
        ASSERT_TRUE(SendAll(raw, cut.substr(19)));
        Poke();
        Advance(timeout - 1);
        EXPECT_TRUE(ours.Disconnects().empty()) << "each byte restarts the wait";
        Advance(1);
        ASSERT_TRUE(WaitUntil([&] { return !ours.Disconnects().empty(); }));
        EXPECT_TRUE(ReadUntilClosed(raw));
        Advance(timeout);
        EXPECT_EQ(ours.Disconnects(), std::vector<int>{RT_ERROR_NETWORK_CONNECTION_LOST});
        EXPECT_EQ(ours.ReceivedCount(), 0u);
        if (ourServer) close(raw);
    }
}

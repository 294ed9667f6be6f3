// Hostile peers against every listener of the library, on 127.0.0.1 with bounded counts: peers
// that send the start of a large frame and never the rest, part of an HTTP head, floods of
// reliable UDP syncs, reliable TCP handshakes that drop at once. While they attack, a legitimate
// client of the same listener is served; afterwards, once the waits have run out on the test's
// clock, the listener holds no attacker's bytes or sockets. The bounds are set small here, in
// this process's own configuration, so that the attacks reach them quickly.
#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/ConnectTestUtil.h"
#include "support/FakeClock.h"
#include "support/NetworkTestUtil.h"
#include "support/RtRlbTcpTestStacks.h"
#include "support/TestConfigFile.h"
#include "support/TestHome.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtMessageBlock.h"
#include "util/network/RtChannelHttpServer.h"
#include "util/network/RtChannelHttpServerAcceptor.h"
#include "util/network/RtConnectionManager.h"
#include "util/network/RtHeldBytes.h"
#include "util/network/RtPeerLimits.h"
#include "util/network/RtRudpConnServer.h"

namespace {

const unsigned kPartialBytes = 8u << 20;
const unsigned kMaxHalfOpen = 16;
const unsigned kMaxWaiting = 32;
const std::chrono::milliseconds kPatience(20000);

size_t OpenDescriptors() {
    size_t count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        closedir(dir);
    }
    return count;
}

// Whether the other end closed the socket, without waiting.
bool ClosedByPeer(int aFd) {
    pollfd watch = {aFd, POLLIN, 0};
    if (poll(&watch, 1, 0) != 1) return false;
    char buffer[256];
    ssize_t got;
    while ((got = recv(aFd, buffer, sizeof(buffer), MSG_DONTWAIT)) > 0) {
    }
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

size_t CountClosed(const std::vector<int>& aFds) {
    size_t closed = 0;
    for (int fd : aFds) closed += ClosedByPeer(fd) ? 1 : 0;
    return closed;
}

void CloseAll(std::vector<int>& aFds) {
    for (int fd : aFds) close(fd);
    aFds.clear();
}

bool SendAll(int aFd, const std::string& aBytes) {
    size_t sent = 0;
    while (sent < aBytes.size()) {
        ssize_t n = send(aFd, aBytes.data() + sent, aBytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

unsigned long long HeldBytes() {
    unsigned long long total = 0;
    nettest::OnNetwork([&] { total = CRtHeldBytes::Instance().GetTotal(); });
    return total;
}

// Two turns of the network thread's loop and of the task thread's: what the clock made due has
// fired.
void Poke(conntest::TaskThread& aTask) {
    for (int i = 0; i < 2; ++i) {
        nettest::OnNetwork([] {});
        aTask.Run([] {});
    }
}

void PassTime(FakeClock& aClock, conntest::TaskThread& aTask, long aSeconds) {
    aClock.Advance(CRtTimeValue(aSeconds, 0));
    Poke(aTask);
}

// The application behind a listener, on the task thread: keeps every connection it is given
// and echoes what arrives.
class EchoServer : public IRtAcceptorConnectorSink, public IRtTransportSink {
public:
    void OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtAcceptorConnectorId*) override {
        if (aReason != RT_OK || !aTrpt) return;
        m_Transports.emplace_back(aTrpt);
        aTrpt->OpenWithSink(this);
        ++accepted;
    }
    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt, CRtTransportParameter*) override {
        CRtMessageBlock* copy = aData.DuplicateChained();
        if (copy && aTrpt->SendData(*copy, 1, 1) != RT_OK) copy->DestroyChained();
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override {}
    void OnDisconnect(int aReason, IRtTransport*) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        ++m_Reasons[aReason];
    }
    int Reasons(int aReason) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Reasons[aReason];
    }
    // On the task thread.
    void ReleaseAll() {
        for (auto& transport : m_Transports) transport->Disconnect(RT_OK);
        m_Transports.clear();
    }

    std::atomic<int> accepted{0};

private:
    std::vector<CRtAutoPtr<IRtTransport> > m_Transports;
    std::mutex m_Mutex;
    std::map<int, int> m_Reasons;
};

// A legitimate client on the task thread: connects, sends "ping" and counts the echoes.
class Client : public IRtAcceptorConnectorSink, public IRtTransportSink {
public:
    void OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtAcceptorConnectorId*) override {
        if (aReason != RT_OK || !aTrpt) return;
        m_Transport = aTrpt;
        aTrpt->OpenWithSink(this);
        connected = true;
    }
    void OnReceive(CRtMessageBlock& aData, IRtTransport*, CRtTransportParameter*) override {
        if (aData.FlattenChained() == "ping") ++echoes;
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override {}
    void OnDisconnect(int, IRtTransport*) override { connected = false; }

    // On the task thread.
    void Ping() {
        if (!m_Transport.Get()) return;
        CRtMessageBlock block(4u, "ping", 0, 4u);
        m_Transport->SendData(block);
    }
    void Close() {
        if (m_Transport.Get()) m_Transport->Disconnect(RT_OK);
        m_Transport = nullptr;
        connected = false;
    }

    std::atomic<bool> connected{false};
    std::atomic<int> echoes{0};

private:
    CRtAutoPtr<IRtTransport> m_Transport;
};

// A listener of one connection type with its echo server, and a way to have a legitimate
// client served by it. The clients it served must outlive it.
class Listener {
public:
    Listener(conntest::TaskThread& aTask, uint32_t aType) : m_Task(aTask), m_dwType(aType) {
        m_Task.Run([&] {
            CRtConnectionManager::Instance()->CreateConnectionServer(aType, m_pAcceptor.ParaOut());
            for (int attempt = 0; attempt < 5 && listening != RT_OK; ++attempt) {
                port =
                    FreeLoopbackPort(aType == RT_CONNECTION_TYPE_RUDP ? SOCK_DGRAM : SOCK_STREAM);
                listening = m_pAcceptor->StartListen(&server, CRtInetAddr("127.0.0.1", port));
            }
        });
    }
    ~Listener() {
        m_Task.Run([&] {
            for (Client* client : m_Clients) client->Close();
            server.ReleaseAll();
            m_pAcceptor->StopListen(RT_OK);
            m_pAcceptor = nullptr;
            m_Connectors.clear();
        });
        // The closes travel to the network thread: they are done there before the test's clock
        // goes (its jump back to the real time makes every wait run out) and before the task
        // thread that the connections report to.
        Poke(m_Task);
    }

    // Connects aClient and has one message echoed; false when that did not happen in time.
    // With aClock, time moves on while it waits, for transports whose sending runs on timers.
    bool Served(Client& aClient, FakeClock* aClock = nullptr) {
        auto nudged = [aClock](const std::function<bool()>& aDone) {
            return threadtest::WaitUntil(
                [&] {
                    if (aClock) aClock->Advance(CRtTimeValue(0L, 10000));
                    return aDone();
                },
                kPatience);
        };
        m_Task.Run([&] {
            if (aClient.connected) return;
            CRtAutoPtr<IRtConnector> connector;
            CRtConnectionManager::Instance()->CreateConnectionClient(m_dwType, connector.ParaOut());
            CRtTimeValue timeout(10);
            connector->AsycConnect(&aClient, CRtInetAddr("127.0.0.1", port), &timeout);
            m_Connectors.push_back(connector);
            m_Clients.push_back(&aClient);
        });
        if (!nudged([&] { return aClient.connected.load(); })) return false;
        const int before = aClient.echoes;
        m_Task.Run([&] { aClient.Ping(); });
        return nudged([&] { return aClient.echoes > before; });
    }

    EchoServer server;
    unsigned short port = 0;
    RtResult listening = -1;

private:
    conntest::TaskThread& m_Task;
    uint32_t m_dwType;
    CRtAutoPtr<IRtAcceptor> m_pAcceptor;
    std::vector<CRtAutoPtr<IRtConnector> > m_Connectors;
    std::vector<Client*> m_Clients;
};

std::string FrameHeader(uint32_t aLength) {
    std::string header(4, '\0');
    for (int i = 0; i < 4; ++i) header[i] = static_cast<char>((aLength >> (8 * i)) & 0xFF);
    return header;
}

}  // namespace

// Each peer announces a 64 MiB frame and sends 1 MiB of it: together they pass the budget, so
// the largest holders go; the rest go at the no-progress time-out.
TEST(HostilePeers, LengthPackagedListenerBoundsPartlySentFramesAndTimesThemOut) {
    conntest::TaskThread task;
    FakeClock clock;
    Client before, during;
    Listener listener(task, RT_CONNECTION_TYPE_LENPKG_TCP);
    ASSERT_EQ(RT_OK, listener.listening);
    ASSERT_TRUE(listener.Served(before));
    const size_t descriptors = OpenDescriptors();

    const int kPeers = 12;
    const std::string part = FrameHeader(64u << 20) + std::string(1u << 20, 'h');
    // So many whole parts fit in the budget; the others' holders must go.
    const int kFit = static_cast<int>(kPartialBytes / part.size());
    std::vector<int> peers;
    for (int i = 0; i < kPeers; ++i) {
        int fd = conntest::ConnectTo(listener.port);
        ASSERT_GE(fd, 0);
        peers.push_back(fd);
        // A peer that is closed while it sends finds its socket reset.
        SendAll(fd, part);
    }
    EXPECT_TRUE(threadtest::WaitUntil(
        [&] { return listener.server.Reasons(RT_ERROR_OUT_OF_MEMORY) >= kPeers - kFit; },
        kPatience))
        << listener.server.Reasons(RT_ERROR_OUT_OF_MEMORY) << " shed, held " << HeldBytes();
    EXPECT_LE(HeldBytes(), kPartialBytes);
    EXPECT_TRUE(listener.Served(during)) << "a client connecting during the attack is served";

    PassTime(clock, task, RtGetPeerLimits().noProgressSeconds + 1);
    EXPECT_TRUE(threadtest::WaitUntil(
        [&] { return HeldBytes() == 0 && CountClosed(peers) == peers.size(); }, kPatience))
        << HeldBytes() << " held, " << CountClosed(peers) << " closed";
    EXPECT_TRUE(listener.server.Reasons(RT_ERROR_NETWORK_CONNECTION_LOST) > 0);
    CloseAll(peers);
    EXPECT_TRUE(listener.Served(before)) << "the client from before is still served";
    task.Run([&] { during.Close(); });
    EXPECT_TRUE(threadtest::WaitUntil([&] { return OpenDescriptors() <= descriptors; }, kPatience))
        << OpenDescriptors() << " descriptors, " << descriptors << " before the attack";
}

namespace {

// The HTTP listener's application: answers every request with "ok". On the network thread.
class HttpOk : public IRtChannelServerSink, public IRtTransportSink {
public:
    void OnServerCreation(IRtChannelHttpServer* aServer) override {
        aServer->AddReference();
        m_Channels.push_back(aServer);
        aServer->OpenWithSink(this);
    }
    void OnReceive(CRtMessageBlock&, IRtTransport* aTrpt, CRtTransportParameter*) override {
        CRtMessageBlock body(2u, "ok", CRtMessageBlock::EXTERNAL_DATA, 2u);
        static_cast<IRtChannelHttpServer*>(aTrpt)->SendData(body, 1, 0, IRtTransport::DP_MEDIUM, 1);
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override {}
    void OnDisconnect(int, IRtTransport*) override {}
    void ReleaseAll() {
        for (IRtChannelHttpServer* channel : m_Channels) {
            channel->Disconnect(0);
            channel->ReleaseReference();
        }
        m_Channels.clear();
    }

private:
    std::vector<IRtChannelHttpServer*> m_Channels;
};

std::string HttpGet(unsigned short aPort) {
    int fd = conntest::ConnectTo(aPort);
    if (fd < 0) return "";
    std::string answer;
    if (SendAll(fd, "GET /ok HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n")) {
        char buffer[1024];
        ssize_t got;
        while ((got = recv(fd, buffer, sizeof(buffer), 0)) > 0)
            answer.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return answer;
}

}  // namespace

TEST(HostilePeers, HttpListenerClosesPartlySentHeadsAtTheNoProgressTimeOut) {
    conntest::TaskThread task;
    FakeClock clock;
    HttpOk app;
    CRtChannelHttpServerAcceptor* acceptor = nullptr;
    unsigned short port = 0;
    RtResult listening = -1;
    nettest::OnNetwork([&] {
        acceptor = new CRtChannelHttpServerAcceptor(0);
        acceptor->AddReference();
        for (int attempt = 0; attempt < 5 && listening != RT_OK; ++attempt) {
            port = FreeLoopbackPort();
            listening = acceptor->StartListen(&app, CRtInetAddr("127.0.0.1", port));
        }
    });
    ASSERT_EQ(RT_OK, listening);
    ASSERT_NE(std::string::npos, HttpGet(port).find("\r\n\r\nok"));
    const size_t descriptors = OpenDescriptors();

    std::vector<int> peers;
    for (int i = 0; i < 64; ++i) {
        int fd = conntest::ConnectTo(port);
        ASSERT_GE(fd, 0);
        peers.push_back(fd);
        ASSERT_TRUE(SendAll(fd, "POST /upload HTTP/1.1\r\nHost: h\r\nX-Slow: "));
    }
    EXPECT_NE(std::string::npos, HttpGet(port).find("\r\n\r\nok")) << "served during the attack";
    EXPECT_EQ(0u, CountClosed(peers));

    PassTime(clock, task, RtGetPeerLimits().noProgressSeconds + 1);
    EXPECT_TRUE(
        threadtest::WaitUntil([&] { return CountClosed(peers) == peers.size(); }, kPatience))
        << CountClosed(peers) << " of " << peers.size() << " closed";
    CloseAll(peers);
    EXPECT_NE(std::string::npos, HttpGet(port).find("\r\n\r\nok")) << "served after the attack";
    EXPECT_TRUE(threadtest::WaitUntil([&] { return OpenDescriptors() <= descriptors; }, kPatience))
        << OpenDescriptors() << " descriptors, " << descriptors << " before the attack";
    nettest::OnNetwork([&] {
        acceptor->StopListen(0);
        acceptor->ReleaseReference();
        app.ReleaseAll();
    });
}

// Two-byte syncs from many ports fill the half-open table; the client that comes next is
// served all the same, and the flood's connections end at the handshake time-out.
TEST(HostilePeers, ReliableUdpListenerServesAClientThroughASyncFlood) {
    conntest::TaskThread task;
    FakeClock clock;
    Client during;
    auto listener = std::make_unique<Listener>(task, RT_CONNECTION_TYPE_RUDP);
    ASSERT_EQ(RT_OK, listener->listening);
    std::vector<int> peers;
    const sockaddr_in to = nettest::Loopback(listener->port);
    for (unsigned i = 0; i < 4 * kMaxHalfOpen; ++i) {
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        ASSERT_GE(fd, 0);
        peers.push_back(fd);
        ASSERT_EQ(2,
                  sendto(fd, "\x00\xFF", 2, 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to)));
    }
    auto servers = [] {
        int count = 0;
        nettest::OnNetwork([&] { count = CRtRudpConnServer::GetConnNum(); });
        return count;
    };
    EXPECT_TRUE(listener->Served(during, &clock))
        << "a client connecting during the flood is served";
    EXPECT_TRUE(threadtest::WaitUntil(
        [&] { return servers() <= static_cast<int>(kMaxHalfOpen) + 1; }, kPatience))
        << servers();

    PassTime(clock, task, 31);
    EXPECT_TRUE(threadtest::WaitUntil([&] { return servers() == 1; }, kPatience)) << servers();
    CloseAll(peers);
    // Closed connections let go at their next tick, on the test's clock.
    listener.reset();
    PassTime(clock, task, 16);
    EXPECT_TRUE(threadtest::WaitUntil([&] { return servers() == 0; }, kPatience)) << servers();
    Poke(task);
}

// Peers that complete the handshake and drop at once leave connections waiting for their
// return; beyond the bound the oldest end, and the rest end when their wait runs out.
TEST(HostilePeers, ReliableTcpListenerBoundsConnectionsWaitingForTheirClient) {
    conntest::TaskThread task;
    FakeClock clock;
    Client during;
    Listener listener(task, RT_CONNECTION_TYPE_RLB_TCP);
    ASSERT_EQ(RT_OK, listener.listening);
    const int kPeers = 3 * kMaxWaiting;
    for (int i = 0; i < kPeers; ++i) {
        int fd = conntest::ConnectTo(listener.port);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SendAll(fd, rlbtcptest::ConnReq(0x1E, 0, 0, 0)));
        char answer[13];
        EXPECT_GT(recv(fd, answer, sizeof(answer), MSG_WAITALL), 0) << i;
        close(fd);
    }
    EXPECT_TRUE(threadtest::WaitUntil(
        [&] {
            return listener.server.Reasons(RT_ERROR_NETWORK_CONNECT_TIMEOUT) ==
                   kPeers - static_cast<int>(kMaxWaiting);
        },
        kPatience))
        << listener.server.Reasons(RT_ERROR_NETWORK_CONNECT_TIMEOUT);
    EXPECT_TRUE(listener.Served(during)) << "a client connecting during the attack is served";

    PassTime(clock, task, 31);
    EXPECT_TRUE(threadtest::WaitUntil(
        [&] { return listener.server.Reasons(RT_ERROR_NETWORK_CONNECT_TIMEOUT) == kPeers; },
        kPatience));
    EXPECT_TRUE(listener.Served(during)) << "the client is still served";
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    WriteTestConfig("[PEER_LIMITS]\nPARTIAL_BYTES=" + std::to_string(kPartialBytes) +
                    "\nRUDP_MAX_HALF_OPEN=" + std::to_string(kMaxHalfOpen) +
                    "\nRLBTCP_MAX_WAITING=" + std::to_string(kMaxWaiting) + "\n");
    if (RtGetPeerLimits().partialBytes != kPartialBytes) {
        fprintf(stderr, "the test's limits were not read\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}

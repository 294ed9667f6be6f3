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

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/ConnectTestUtil.h"
#include "support/FakeClock.h"
#include "support/HostileListener.h"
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

using namespace hostile;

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

namespace {

// What the peer answers on aFd until it closes the connection or aLimit passes; aClosed tells
// which of the two ended the wait.
std::string ReadUntilClosed(int aFd, std::chrono::milliseconds aLimit, bool& aClosed) {
    std::string answer;
    aClosed = false;
    const auto deadline = std::chrono::steady_clock::now() + aLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd watch = {aFd, POLLIN, 0};
        if (poll(&watch, 1, 50) != 1) continue;
        char buffer[1024];
        ssize_t got = recv(aFd, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (got > 0) {
            answer.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        aClosed = true;
        break;
    }
    return answer;
}

// A length-packaged frame "ping" sent on a new connection and its echo read back.
bool LenPkgPing(unsigned short aPort) {
    int fd = conntest::ConnectTo(aPort);
    if (fd < 0) return false;
    const std::string frame = FrameHeader(4) + "ping";
    std::string answer;
    if (SendAll(fd, frame)) {
        char buffer[16];
        ssize_t got;
        while (answer.size() < frame.size() && (got = recv(fd, buffer, sizeof(buffer), 0)) > 0)
            answer.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return answer == frame;
}

size_t CountOf(const std::string& aText, const std::string& aPart) {
    size_t count = 0;
    for (size_t at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1))
        ++count;
    return count;
}

// The HTTP listener of a test with its application; stopped on the network thread.
struct HttpListener {
    HttpListener() {
        nettest::OnNetwork([&] {
            acceptor = new CRtChannelHttpServerAcceptor(0);
            acceptor->AddReference();
            for (int attempt = 0; attempt < 5 && listening != RT_OK; ++attempt) {
                port = FreeLoopbackPort();
                listening = acceptor->StartListen(&app, CRtInetAddr("127.0.0.1", port));
            }
        });
    }
    ~HttpListener() {
        nettest::OnNetwork([&] {
            acceptor->StopListen(0);
            acceptor->ReleaseReference();
            app.ReleaseAll();
        });
    }
    HttpOk app;
    CRtChannelHttpServerAcceptor* acceptor = nullptr;
    unsigned short port = 0;
    RtResult listening = -1;
};

}  // namespace

// A request with both a length and chunked coding hides a second request in its body for
// whichever reader takes the other end: it is refused and the connection closed, so the hidden
// request is never answered.
TEST(HostilePeers, HttpListenerRefusesARequestWithBothLengthAndChunkedCoding) {
    HttpListener listener;
    ASSERT_EQ(RT_OK, listener.listening);
    const std::string hidden = "GET /smuggled HTTP/1.1\r\nHost: h\r\n\r\n";
    const std::string body = "0\r\n\r\n" + hidden;
    const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
    const std::string chunked = "Transfer-Encoding: chunked\r\n";
    for (const std::string& fields : {length + chunked, chunked + length}) {
        SCOPED_TRACE(fields);
        int fd = conntest::ConnectTo(listener.port);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SendAll(fd, "POST /upload HTTP/1.1\r\nHost: h\r\n" + fields + "\r\n" + body));
        bool closed = false;
        const std::string answer = ReadUntilClosed(fd, std::chrono::seconds(10), closed);
        close(fd);
        EXPECT_TRUE(closed) << "the connection is closed behind the refusal";
        EXPECT_EQ(0u, answer.find("HTTP/1.1 400 Bad Request\r\n")) << answer;
        EXPECT_EQ(1u, CountOf(answer, "HTTP/1.1 ")) << "nothing else is answered: " << answer;
    }
    EXPECT_NE(std::string::npos, HttpGet(listener.port).find("\r\n\r\nok"));
}

// Sockets that connect and never send a byte: the listeners keep a share of their handles for
// new connections, so a legitimate client is served while they are held, and each is closed at
// the no-progress time-out like a peer that stopped half-way.
TEST(HostilePeers, SilentSocketsAreClosedAtTheNoProgressTimeOutAndLeaveRoomForClients) {
    const int kSilent = 1015;
    conntest::TaskThread task;
    FakeClock clock;
    Client after;  // outlives the listener that serves it
    HttpListener http;
    Listener lenpkg(task, RT_CONNECTION_TYPE_LENPKG_TCP);
    ASSERT_EQ(RT_OK, http.listening);
    ASSERT_EQ(RT_OK, lenpkg.listening);
    const size_t descriptors = OpenDescriptors();

    for (unsigned short port : {http.port, lenpkg.port}) {
        SCOPED_TRACE(port);
        std::vector<int> peers;
        for (int i = 0; i < kSilent; ++i) {
            int fd = conntest::ConnectTo(port);
            ASSERT_GE(fd, 0) << i;
            peers.push_back(fd);
        }
        const auto start = std::chrono::steady_clock::now();
        const bool served = threadtest::WaitUntil(
            [&] {
                return port == http.port ? HttpGet(port).find("\r\n\r\nok") != std::string::npos
                                         : LenPkgPing(port);
            },
            std::chrono::seconds(10));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(served) << "a client is served while " << kSilent << " sockets are silent";
        EXPECT_LT(seconds, 10.0);
        Report(port == http.port ? "silent http: seconds to serve a client"
                                 : "silent lenpkg: seconds to serve a client",
               seconds);

        PassTime(clock, task, RtGetPeerLimits().noProgressSeconds + 1);
        EXPECT_TRUE(
            threadtest::WaitUntil([&] { return CountClosed(peers) == peers.size(); }, kPatience))
            << CountClosed(peers) << " of " << peers.size() << " closed";
        CloseAll(peers);
    }
    EXPECT_NE(std::string::npos, HttpGet(http.port).find("\r\n\r\nok")) << "served after";
    EXPECT_TRUE(lenpkg.Served(after)) << "served after";
    task.Run([&] { after.Close(); });
    EXPECT_TRUE(threadtest::WaitUntil([&] { return OpenDescriptors() <= descriptors; }, kPatience))
        << OpenDescriptors() << " descriptors, " << descriptors << " before the attack";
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

// Random datagrams sent from a live peer's own address, while messages go back and forth:
// none of them is taken for the peer's, so every message arrives intact and in order, and the
// connection stays open.
TEST(HostilePeers, ReliableUdpConnectionDropsDatagramsSpoofedFromItsPeersAddress) {
    const int kMessages = 1500;
    const int kSpoofed = 150000;
    conntest::TaskThread task;
    FakeClock clock;
    Client client;
    Listener listener(task, RT_CONNECTION_TYPE_RUDP);
    ASSERT_EQ(RT_OK, listener.listening);
    ASSERT_TRUE(listener.Served(client, &clock));
    int fd = -1;
    task.Run([&] { client.Transport()->GetOption(RT_OPT_TRANSPORT_HANDLE, &fd); });
    ASSERT_GE(fd, 0);

    std::vector<std::string> sent;
    std::mt19937 rng(52);
    for (int i = 0; i < kMessages; ++i) {
        std::string bytes = "m" + std::to_string(i) + ":";
        bytes.resize(bytes.size() + rng() % 3000, static_cast<char>('a' + i % 26));
        sent.push_back(bytes);
    }
    ResetMemoryPeak();
    const long idleKb = MemoryKb("VmRSS");
    std::atomic<int> spoofed{0};
    std::thread spoofer([&] {
        std::mt19937 junk(1952);
        const sockaddr_in to = nettest::Loopback(listener.port);
        char datagram[1400];
        for (int i = 0; i < kSpoofed; ++i) {
            const size_t length = 1 + junk() % sizeof(datagram);
            for (size_t b = 0; b < length; ++b) datagram[b] = static_cast<char>(junk());
            if (sendto(fd, datagram, length, 0, reinterpret_cast<const sockaddr*>(&to),
                       sizeof(to)) > 0)
                ++spoofed;
        }
    });
    // What the server got besides the ping of the handshake.
    auto received = [&] {
        std::vector<std::string> messages = listener.server.Received();
        messages.erase(std::remove(messages.begin(), messages.end(), "ping"), messages.end());
        return messages;
    };
    size_t next = 0;
    const bool arrived = threadtest::WaitUntil(
        [&] {
            clock.Advance(CRtTimeValue(0L, 10000));
            task.Run([&] {
                while (next < sent.size() && client.Send(sent[next]) == RT_OK) ++next;
            });
            return received().size() >= sent.size() || !client.connected;
        },
        std::chrono::seconds(120));
    spoofer.join();
    EXPECT_TRUE(arrived) << received().size() << " of " << sent.size();
    EXPECT_TRUE(client.connected) << "the connection stays open";
    EXPECT_EQ(0, listener.server.Reasons(RT_ERROR_NETWORK_PEER_SHUTDOWN));
    const std::vector<std::string> messages = received();
    EXPECT_EQ(sent.size(), messages.size());
    for (size_t i = 0; i < messages.size() && i < sent.size(); ++i)
        ASSERT_EQ(sent[i], messages[i]) << "message " << i;
    EXPECT_TRUE(listener.Served(client, &clock)) << "still served after the attack";
    Report("spoofed datagrams sent", spoofed);
    Report("spoofed: memory peak above idle, MiB", (MemoryKb("VmHWM") - idleKb) / 1024.0);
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

// The reactor on the network thread with real loopback sockets: a listener accepts, a
// non-blocking connect completes, 256 KiB go out in partial writes and come back echoed, the
// client's close reaches the server as a failed read, and posted events and a timer are served
// in between. Every socket lives on the network thread; the test thread only posts and waits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/DnsTestUtil.h"
#include "support/ReactorTestUtil.h"
#include "support/TestHome.h"
#include "util/framework/RtInetAddr.h"
#include "util/framework/RtSocketStream.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtReactor.h"

namespace {
const size_t kPayload = 256 * 1024;

// Index 1 is the network thread throughout this test: its reactor here, its event queue in
// OnNetwork and the thread check in the posted events.
IRtReactor* Network() { return CRtThreadManager::Instance()->GetThreadReactor(1); }

// The functions passed in capture the test's locals by reference and their results are read right
// after, so this relies on SendEvent returning only once the event has run.
int OnNetwork(std::function<void()> aFn) {
    return CRtThreadManager::Instance()->GetThreadEventQueue(1)->SendEvent(
        new FunctionEvent(std::move(aFn)));
}

// The accepted side: echoes what it reads, and closes when the peer has gone.
class EchoServer : public IRtEventHandler {
public:
    // The descriptor comes from accept and belongs to this object from here on; OnClose closes it.
    explicit EchoServer(int aFd) { m_Socket.SetHandle(aFd); }
    int Open() {
        m_Socket.Enable(RT_IPC_SAP::NON_BLOCK);
        return Network()->RegisterHandler(this, READ_MASK);
    }
    int GetHandle() const override { return m_Socket.GetHandle(); }
    // Serves at most one 8192-byte read per call. Returning -1 ends in OnClose with the mask that
    // failed, while -2 only says that nothing was there to read.
    int OnInput(int) override {
        char buffer[8192];
        int n = m_Socket.Recv(buffer, sizeof(buffer));
        if (n == 0) return -1;  // the peer closed
        if (n < 0) return errno == EAGAIN ? -2 : -1;
        // Blocking writes keep the echo simple; the client reads while it writes.
        m_Socket.Disable(RT_IPC_SAP::NON_BLOCK);
        // A write may take only part of the data: with n = 8192 and w = 5000, the next round
        // offers the 3192 bytes from buffer + 5000.
        for (int sent = 0; sent < n;) {
            iovec iov = {buffer + sent, static_cast<size_t>(n - sent)};
            int w = m_Socket.SendV(&iov, 1);
            if (w <= 0) return -1;
            sent += w;
        }
        // Back to non-blocking before the next read, or a Recv with nothing to deliver would hold
        // up the whole network thread.
        m_Socket.Enable(RT_IPC_SAP::NON_BLOCK);
        echoed += n;
        return 0;
    }
    // The closed flag is set last, so a test thread that sees it also sees the final mask and byte
    // count.
    int OnClose(int, MASK aMask) override {
        closedWithMask = aMask;
        m_Socket.Close(0);
        closed = true;
        return 0;
    }
    std::atomic<size_t> echoed{0};
    std::atomic<bool> closed{false};
    std::atomic<long> closedWithMask{0};

private:
    CRtSocketStream m_Socket;
};

// Accepts the one connection of this test and owns its echo side. Open must have run before a
// client can use addr.
class Listener : public IRtEventHandler {
public:
    int Open() {
        if (m_Socket.Open(AF_INET, 1, CRtInetAddr("127.0.0.1", 0)) != 0) return -1;
        if (::listen(m_Socket.GetHandle(), 16) != 0) return -1;
        m_Socket.Enable(RT_IPC_SAP::NON_BLOCK);
        // The bind asked for port 0, so the port the system chose can only be learned from the
        // bound socket.
        m_Socket.GetLocalAddr(addr);
        return Network()->RegisterHandler(this, ACCEPT_MASK);
    }
    int GetHandle() const override { return m_Socket.GetHandle(); }
    int OnInput(int) override {
        int fd = ::accept(m_Socket.GetHandle(), nullptr, nullptr);
        if (fd < 0) return -2;
        // There is room for one server: accepting another connection would destroy the handler of
        // the first.
        server.reset(new EchoServer(fd));
        server->Open();
        return 0;
    }
    // Must run on the network thread, like all use of the socket; the handler leaves the reactor
    // while its handle is still open.
    void Close() {
        Network()->RemoveHandler(this, ALL_EVENTS_MASK);
        m_Socket.Close(0);
    }
    CRtInetAddr addr;
    std::unique_ptr<EchoServer> server;

private:
    CRtSocketStream m_Socket;
};

// The connecting side: connects without blocking, then sends the payload as fast as the
// socket takes it and reads the echo.
class Client : public IRtEventHandler {
public:
    int Connect(const CRtInetAddr& aPeer) {
        // The i / 251 term keeps the pattern from repeating every 256 bytes, so a lost or moved
        // block shows up: i = 0 gives 0, while i = 256 gives 1793, whose low byte is 1.
        for (size_t i = 0; i < kPayload; ++i) m_Out.push_back(static_cast<char>(i * 7 + i / 251));
        if (m_Socket.Open(AF_INET, 0) != 0) return -1;
        m_Socket.Enable(RT_IPC_SAP::NON_BLOCK);
        // A send buffer far smaller than the payload makes the socket fill up, so that OnOutput
        // has to stop and resume.
        int small = 4096;
        m_Socket.SetOption(SOL_SOCKET, SO_SNDBUF, &small, sizeof(small));
        int rv = ::connect(m_Socket.GetHandle(), aPeer.GetPtr(), aPeer.GetSize());
        // EINPROGRESS is the normal answer of a non-blocking connect; the outcome arrives later in
        // OnOutput.
        if (rv != 0 && errno != EINPROGRESS) return -1;
        return Network()->RegisterHandler(this, CONNECT_MASK);
    }
    int GetHandle() const override { return m_Socket.GetHandle(); }
    // Has two phases: the first call settles the connect, later ones send. The position in m_nSent
    // survives between calls, so sending resumes where the socket last refused.
    int OnOutput(int) override {
        if (!connected) {
            // Starting from -1 makes a failed GetOption count as a failed connect; only an
            // SO_ERROR of 0 means the connection stands.
            int error = -1;
            int length = sizeof(error);
            m_Socket.GetOption(SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0) return -1;
            connected = true;
            Network()->RegisterHandler(this, READ_MASK | WRITE_MASK);
            return 0;
        }
        while (m_nSent < m_Out.size()) {
            // After a first write of 20000 bytes, for example, this offers the remaining 242144
            // starting at m_Out[20000].
            iovec iov = {&m_Out[m_nSent], m_Out.size() - m_nSent};
            int n = m_Socket.SendV(&iov, 1);
            // A full socket is no failure: 0 keeps the handler registered, and the next writable
            // event carries on.
            if (n < 0) return errno == EAGAIN ? 0 : -1;
            ++writes;
            m_nSent += n;
        }
        // With nothing left to send, a writable socket is of no more interest. Reading stays
        // registered because part of the echo may still be on its way.
        Network()->RemoveHandler(this, WRITE_MASK);
        return 0;
    }
    int OnInput(int) override {
        char buffer[8192];
        int n = m_Socket.Recv(buffer, sizeof(buffer));
        // Both an end of stream (n == 0) and a real error give -1; only an empty socket gives -2.
        if (n <= 0) return n < 0 && errno == EAGAIN ? -2 : -1;
        m_In.append(buffer, n);
        if (m_In.size() == kPayload) {
            echoedIntact = m_In == std::string(m_Out.begin(), m_Out.end());
            // The handler is withdrawn before its handle closes. The close is what makes the
            // server's next Recv return 0, and done comes last so that the test thread then finds
            // echoedIntact already set.
            Network()->RemoveHandler(this, ALL_EVENTS_MASK);
            m_Socket.Close(0);
            done = true;
        }
        return 0;
    }
    std::atomic<bool> connected{false};
    std::atomic<bool> done{false};
    std::atomic<bool> echoedIntact{false};
    std::atomic<int> writes{0};

private:
    CRtSocketStream m_Socket;
    std::vector<char> m_Out;
    size_t m_nSent = 0;
    std::string m_In;
};

// Counts on the network thread what other threads post to it.
struct PostCounter {
    std::atomic<int> ran{0};
    // Only ever goes from true to false, so a single event on a wrong thread is remembered.
    std::atomic<bool> allOnNetwork{true};
};
}  // namespace

TEST(ReactorE2E, LoopbackConnectEchoAndCloseRunOnTheNetworkThreadAmongPostsAndTimers) {
    ASSERT_NE(nullptr, CRtThreadManager::Instance());
    Listener listener;
    Client client;
    // Starting at -1, these fail the checks below if the event never ran.
    int opened = -1, connecting = -1;
    ASSERT_EQ(0, OnNetwork([&] {
                  // The listener opens first because the client needs the port that this stores in
                  // addr.
                  opened = listener.Open();
                  connecting = client.Connect(listener.addr);
              }));
    ASSERT_EQ(0, opened);
    ASSERT_EQ(0, connecting);

    PostCounter posts;
    std::atomic<int> ticks{0};
    LambdaTimer timer([&] { ++ticks; });
    // The count of 0 keeps the timer repeating; the test later waits for at least three ticks.
    ASSERT_EQ(
        0, OnNetwork([&] { Network()->ScheduleTimer(&timer, nullptr, CRtTimeValue(0, 5000), 0); }));
    std::thread poster([&] {
        for (int i = 0; i < 1000; ++i) {
            Network()->PostEvent(new FunctionEvent([&] {
                if (!CRtThreadManager::Instance()->IsEqualCurrentThread(1))
                    posts.allOnNetwork = false;
                ++posts.ran;
            }));
        }
    });
    // Joining proves that all 1000 events were posted, not that they ran, hence the later wait on
    // posts.ran.
    poster.join();

    ASSERT_TRUE(WaitUntil([&] { return client.done.load(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(client.connected.load());
    EXPECT_TRUE(client.echoedIntact.load());
    EXPECT_GT(client.writes.load(), 1);  // the small send buffer forced partial writes
    // The server pointer is a plain one, but the network thread set it before it set done, which
    // this thread has already seen.
    ASSERT_TRUE(WaitUntil([&] { return listener.server && listener.server->closed.load(); }));
    EXPECT_EQ(kPayload, listener.server->echoed.load());
    EXPECT_EQ(IRtEventHandler::READ_MASK, listener.server->closedWithMask.load());
    ASSERT_TRUE(WaitUntil([&] { return posts.ran.load() == 1000 && ticks.load() >= 3; }));
    EXPECT_TRUE(posts.allOnNetwork.load());

    // The timer and the listener are locals of this test, so the reactor has to let go of both
    // before they go out of scope.
    OnNetwork([&] {
        Network()->CancelTimer(&timer);
        listener.Close();
    });
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    return RUN_ALL_TESTS();
}

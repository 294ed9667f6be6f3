// Loopback throughput of the length-packaged connection on the network thread, as a ratio to the
// anchor it is held against: one thread driving a non-blocking TCP pair set up as the transport
// sets its sockets (TCP_NODELAY, 65535-byte buffers), one send per message, in the same run,
// beside a plain two-thread blocking pair for reference; and the throughput of one busy
// connection while the reactor also watches 500 idle ones, as a ratio to the same connection
// alone.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "BenchHome.h"
#include "BenchNetwork.h"
#include "util/framework/RtInetAddr.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtConnectionManager.h"
#include "util/network/RtTransportTcp.h"

using benchnet::OnNetwork;

namespace {

const size_t kBytesPerRun = 64u * 1024 * 1024;
const int kIdleConnections = 500;

double Seconds(std::chrono::steady_clock::duration aSpan) {
    return std::chrono::duration<double>(aSpan).count();
}

// A length-packaged server and client on the network thread. The client sends messages as fast
// as the connection takes them; the server counts what arrives and wakes the bench thread when
// the run is complete. Accepted connections after the first are kept idle.
class LenPkgLink : public IRtAcceptorConnectorSink {
public:
    LenPkgLink() : m_Receiver(*this), m_Sender(*this) {
        m_nPort = FreeLoopbackPort();
        OnNetwork([&] {
            CRtConnectionManager* manager = CRtConnectionManager::Instance();
            manager->CreateConnectionServer(RT_CONNECTION_TYPE_LENPKG_TCP, m_Acceptor.ParaOut());
            m_Acceptor->StartListen(this, CRtInetAddr("127.0.0.1", m_nPort));
            manager->CreateConnectionClient(RT_CONNECTION_TYPE_LENPKG_TCP, m_Connector.ParaOut());
            m_Connector->AsycConnect(&m_Sender, CRtInetAddr("127.0.0.1", m_nPort));
        });
        Wait([&] { return m_Sender.transport.Get() && m_Receiver.transport.Get(); });
    }
    ~LenPkgLink() {
        CloseIdle();
        OnNetwork([&] {
            m_Sender.Close();
            m_Receiver.Close();
            m_Acceptor->StopListen(RT_OK);
            m_Acceptor = nullptr;
            m_Connector = nullptr;
        });
    }

    bool ok() { return m_Sender.transport.Get() && m_Receiver.transport.Get(); }

    // Moves aBytes in messages of aSize; returns the seconds it took.
    double Transfer(size_t aBytes, unsigned aSize) {
        size_t count = aBytes / aSize;
        CRtMessageBlock proto(aSize);
        proto.AdvanceTopLevelWritePtr(aSize);
        auto start = std::chrono::steady_clock::now();
        OnNetwork([&] {
            m_Receiver.expected = count;
            m_Receiver.received = 0;
            m_Sender.Start(&proto, count);
        });
        Wait([&] { return m_bDone.exchange(false); });
        return Seconds(std::chrono::steady_clock::now() - start);
    }

    // Idle connections from plain client sockets; their server ends sit in the reactor.
    bool OpenIdle(int aCount) {
        for (int i = 0; i < aCount; ++i) {
            int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in sa = LoopbackAddress(m_nPort);
            if (connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0) {
                close(fd);
                return false;
            }
            m_IdleClients.push_back(fd);
        }
        return Wait([&] { return m_nIdleAccepted.load() >= aCount; });
    }
    void CloseIdle() {
        OnNetwork([&] {
            for (IRtTransport* idle : m_Idle) {
                idle->Disconnect(RT_OK);
                idle->ReleaseReference();
            }
            m_Idle.clear();
        });
        for (int fd : m_IdleClients) close(fd);
        m_IdleClients.clear();
        m_nIdleAccepted = 0;
    }

    void OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtAcceptorConnectorId*) override {
        if (aReason != RT_OK) return;
        if (!m_Receiver.transport.Get()) {
            m_Receiver.transport = aTrpt;
            aTrpt->OpenWithSink(&m_Receiver);
            return;
        }
        aTrpt->AddReference();
        m_Idle.push_back(aTrpt);
        ++m_nIdleAccepted;
    }

private:
    struct Receiver : IRtTransportSink {
        explicit Receiver(LenPkgLink& aLink) : link(aLink) {}
        void OnReceive(CRtMessageBlock&, IRtTransport*, CRtTransportParameter*) override {
            if (++received == expected) link.Finish();
        }
        void OnSend(IRtTransport*, CRtTransportParameter*) override {}
        void OnDisconnect(int, IRtTransport*) override { transport = nullptr; }
        void Close() {
            if (transport.Get()) transport->Disconnect(RT_OK);
            transport = nullptr;
        }
        LenPkgLink& link;
        CRtAutoPtr<IRtTransport> transport;
        size_t expected = 0;
        size_t received = 0;
    };

    struct Sender : IRtTransportSink, IRtAcceptorConnectorSink {
        explicit Sender(LenPkgLink&) {}
        void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                                 IRtAcceptorConnectorId*) override {
            if (aReason != RT_OK) return;
            transport = aTrpt;
            aTrpt->OpenWithSink(this);
        }
        void Start(const CRtMessageBlock* aProto, size_t aCount) {
            proto = aProto;
            left = aCount;
            Pump();
        }
        void Pump() {
            while (left > 0 && transport.Get()) {
                CRtMessageBlock* message = proto->DuplicateChained();
                if (transport->SendData(*message, 1, 1) != RT_OK) {
                    message->DestroyChained();
                    return;
                }
                --left;
            }
        }
        void OnReceive(CRtMessageBlock&, IRtTransport*, CRtTransportParameter*) override {}
        void OnSend(IRtTransport*, CRtTransportParameter*) override { Pump(); }
        void OnDisconnect(int, IRtTransport*) override { transport = nullptr; }
        void Close() {
            if (transport.Get()) transport->Disconnect(RT_OK);
            transport = nullptr;
        }
        CRtAutoPtr<IRtTransport> transport;
        const CRtMessageBlock* proto = nullptr;
        size_t left = 0;
    };

    void Finish() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bDone = true;
        m_Cond.notify_all();
    }
    bool Wait(const std::function<bool()>& aDone) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!aDone()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            m_Cond.wait_for(lock, std::chrono::milliseconds(1));
        }
        return true;
    }

    Receiver m_Receiver;
    Sender m_Sender;
    unsigned short m_nPort = 0;
    CRtAutoPtr<IRtAcceptor> m_Acceptor;
    CRtAutoPtr<IRtConnector> m_Connector;
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    std::atomic<bool> m_bDone{false};
    std::vector<IRtTransport*> m_Idle;  // network thread
    std::vector<int> m_IdleClients;
    std::atomic<int> m_nIdleAccepted{0};
};

// The same bytes over a connected loopback TCP pair with blocking calls: one thread writes in
// pieces of aSize, this one reads. 0 when no pair could be made.
double PlainTransfer(size_t aBytes, unsigned aSize) {
    int writer = -1, reader = -1;
    if (!ConnectLoopbackPair(writer, reader)) return 0;

    std::vector<char> piece(aSize);
    auto start = std::chrono::steady_clock::now();
    std::thread write([&] {
        for (size_t sent = 0; sent + aSize <= aBytes; sent += aSize) {
            for (size_t done = 0; done < aSize;) {
                ssize_t n = send(writer, piece.data() + done, aSize - done, MSG_NOSIGNAL);
                if (n <= 0) return;
                done += static_cast<size_t>(n);
            }
        }
    });
    std::vector<char> buffer(131072);
    size_t want = aBytes / aSize * aSize;
    for (size_t got = 0; got < want;) {
        ssize_t n = recv(reader, buffer.data(), buffer.size(), 0);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    double seconds = Seconds(std::chrono::steady_clock::now() - start);
    write.join();
    close(writer);
    close(reader);
    return seconds;
}

// The anchor: the same messages over a loopback pair whose sockets are set as the transport sets
// its own, driven by one thread without blocking: each message is one send (its rest follows
// when the socket takes it), and the reader drains whatever has arrived between sends. 0 when no
// pair could be made. With aKernelBuffers the buffers are left to the kernel's tuning.
double AnchorTransfer(size_t aBytes, unsigned aSize, bool aKernelBuffers = false) {
    int writer = -1, reader = -1;
    if (!ConnectLoopbackPair(writer, reader)) return 0;
    const int bufferSize = CRtTransportTcp::kSocketBufferSize;
    const int noDelay = 1;
    for (int fd : {writer, reader}) {
        if (!aKernelBuffers) {
            setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bufferSize, sizeof(bufferSize));
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bufferSize, sizeof(bufferSize));
        }
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    std::vector<char> message(aSize);
    std::vector<char> buffer(131072);
    const size_t want = aBytes / aSize * aSize;
    size_t sent = 0, got = 0, inMessage = 0;
    auto start = std::chrono::steady_clock::now();
    while (got < want) {
        bool moved = false;
        while (sent < want) {
            ssize_t n = send(writer, message.data() + inMessage, aSize - inMessage, MSG_NOSIGNAL);
            if (n <= 0) break;
            moved = true;
            inMessage += static_cast<size_t>(n);
            if (inMessage < aSize) continue;
            inMessage = 0;
            sent += aSize;
        }
        for (ssize_t n; (n = recv(reader, buffer.data(), buffer.size(), 0)) > 0;) {
            got += static_cast<size_t>(n);
            moved = true;
        }
        if (moved) continue;
        pollfd fds[2] = {{writer, static_cast<short>(sent < want ? POLLOUT : 0), 0},
                         {reader, POLLIN, 0}};
        if (poll(fds, 2, 10000) <= 0) break;
    }
    double seconds = Seconds(std::chrono::steady_clock::now() - start);
    close(writer);
    close(reader);
    return got == want ? seconds : 0;
}

void BM_LenPkgVsPlainTcp(benchmark::State& state) {
    UseBenchHome();
    unsigned size = static_cast<unsigned>(state.range(0));
    LenPkgLink link;
    if (!link.ok()) {
        state.SkipWithError("no connection");
        return;
    }
    double lenPkg = 0, anchor = 0, kernelAnchor = 0, plain = 0;
    for (auto _ : state) {
        double seconds = link.Transfer(kBytesPerRun, size);
        state.SetIterationTime(seconds);
        lenPkg += seconds;
        const double anchorSeconds = AnchorTransfer(kBytesPerRun, size);
        const double kernelAnchorSeconds = AnchorTransfer(kBytesPerRun, size, true);
        const double plainSeconds = PlainTransfer(kBytesPerRun, size);
        if (anchorSeconds <= 0 || kernelAnchorSeconds <= 0 || plainSeconds <= 0) {
            state.SkipWithError("no loopback TCP pair");
            return;
        }
        anchor += anchorSeconds;
        kernelAnchor += kernelAnchorSeconds;
        plain += plainSeconds;
    }
    double bytes = double(kBytesPerRun / size * size) * double(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["lenpkg_MiBps"] = bytes / lenPkg / (1 << 20);
    state.counters["anchor_MiBps"] = bytes / anchor / (1 << 20);
    state.counters["plain_MiBps"] = bytes / plain / (1 << 20);
    state.counters["ratio_to_anchor"] = anchor / lenPkg;
    // The same one-thread pair with the kernel's own buffers.
    state.counters["ratio_to_kernel_anchor"] = kernelAnchor / lenPkg;
    state.counters["ratio_to_plain"] = plain / lenPkg;
}
BENCHMARK(BM_LenPkgVsPlainTcp)
    ->Arg(1024)
    ->Arg(64 * 1024)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BusyAmongIdleConnections(benchmark::State& state) {
    UseBenchHome();
    const unsigned size = 64 * 1024;
    LenPkgLink link;
    if (!link.ok()) {
        state.SkipWithError("no connection");
        return;
    }
    double alone = 0;
    for (int i = 0; i < 3; ++i) alone += link.Transfer(kBytesPerRun, size);
    if (!link.OpenIdle(kIdleConnections)) {
        state.SkipWithError("idle connections could not be opened");
        return;
    }
    double crowded = 0;
    for (auto _ : state) {
        double seconds = link.Transfer(kBytesPerRun, size);
        state.SetIterationTime(seconds);
        crowded += seconds;
    }
    double bytes = double(kBytesPerRun);
    state.counters["alone_MiBps"] = bytes * 3 / alone / (1 << 20);
    state.counters["with500idle_MiBps"] = bytes * double(state.iterations()) / crowded / (1 << 20);
    state.counters["ratio"] = (bytes * double(state.iterations()) / crowded) / (bytes * 3 / alone);
}
BENCHMARK(BM_BusyAmongIdleConnections)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

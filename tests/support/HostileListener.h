#ifndef HOSTILE_LISTENER_H
#define HOSTILE_LISTENER_H

// What the hostile-peer tests share: a listener of one connection type with its echo server, a
// legitimate client it serves, and the raw-socket and bookkeeping helpers the attacks use.
#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/ConnectTestUtil.h"
#include "support/FakeClock.h"
#include "support/NetworkTestUtil.h"
#include "support/ThreadTestUtil.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtMessageBlock.h"
#include "util/network/RtConnectionManager.h"
#include "util/network/RtHeldBytes.h"

namespace hostile {

const std::chrono::milliseconds kPatience(20000);

inline size_t OpenDescriptors() {
    size_t count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        closedir(dir);
    }
    return count;
}

// Whether the other end closed the socket, without waiting.
inline bool ClosedByPeer(int aFd) {
    pollfd watch = {aFd, POLLIN, 0};
    if (poll(&watch, 1, 0) != 1) return false;
    char buffer[256];
    ssize_t got;
    while ((got = recv(aFd, buffer, sizeof(buffer), MSG_DONTWAIT)) > 0) {
    }
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

inline size_t CountClosed(const std::vector<int>& aFds) {
    size_t closed = 0;
    for (int fd : aFds) closed += ClosedByPeer(fd) ? 1 : 0;
    return closed;
}

inline void CloseAll(std::vector<int>& aFds) {
    for (int fd : aFds) close(fd);
    aFds.clear();
}

inline bool SendAll(int aFd, const std::string& aBytes) {
    size_t sent = 0;
    while (sent < aBytes.size()) {
        ssize_t n = send(aFd, aBytes.data() + sent, aBytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

inline unsigned long long HeldBytes() {
    unsigned long long total = 0;
    nettest::OnNetwork([&] { total = CRtHeldBytes::Instance().GetTotal(); });
    return total;
}

// Two turns of the network thread's loop and of the task thread's: what the clock made due has
// fired.
inline void Poke(conntest::TaskThread& aTask) {
    for (int i = 0; i < 2; ++i) {
        nettest::OnNetwork([] {});
        aTask.Run([] {});
    }
}

inline void PassTime(FakeClock& aClock, conntest::TaskThread& aTask, long aSeconds) {
    aClock.Advance(CRtTimeValue(aSeconds, 0));
    Poke(aTask);
}

// The application behind a listener, on the task thread: keeps every connection it is given,
// records what arrives and echoes it while its send buffer takes it.
class EchoServer : public IRtAcceptorConnectorSink, public IRtTransportSink {
public:
    void OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtAcceptorConnectorId*) override {
        if (aReason != RT_OK || !aTrpt) return;
        m_Transports.emplace_back(aTrpt);
        aTrpt->OpenWithSink(this);
        ++accepted;
    }
    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt, CRtTransportParameter*) override {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Received.push_back(aData.FlattenChained());
        }
        CRtMessageBlock* copy = aData.DuplicateChained();
        if (copy && aTrpt->SendData(*copy, 1, 1) != RT_OK) copy->DestroyChained();
    }
    // Every message received, in order, pings included.
    std::vector<std::string> Received() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Received;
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
    std::vector<std::string> m_Received;
};

// A legitimate client on the task thread: connects, sends "ping" and counts the echoes; every
// other message it receives is kept in order.
class Client : public IRtAcceptorConnectorSink, public IRtTransportSink {
public:
    void OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtAcceptorConnectorId*) override {
        if (aReason != RT_OK || !aTrpt) return;
        m_Transport = aTrpt;
        aTrpt->OpenWithSink(this);
        connected = true;
    }
    void OnReceive(CRtMessageBlock& aData, IRtTransport*, CRtTransportParameter*) override {
        std::string bytes = aData.FlattenChained();
        if (bytes == "ping") {
            ++echoes;
            return;
        }
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Received.push_back(std::move(bytes));
    }
    std::vector<std::string> Received() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Received;
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override {}
    void OnDisconnect(int, IRtTransport*) override { connected = false; }

    // On the task thread.
    void Ping() {
        if (!m_Transport.Get()) return;
        CRtMessageBlock block(4u, "ping", 0, 4u);
        m_Transport->SendData(block);
    }
    RtResult Send(const std::string& aBytes) {
        if (!m_Transport.Get()) return RT_ERROR_NOT_AVAILABLE;
        const unsigned size = static_cast<unsigned>(aBytes.size());
        CRtMessageBlock block(size, aBytes.data(), 0, size);
        return m_Transport->SendData(block);
    }
    IRtTransport* Transport() { return m_Transport.Get(); }
    void Close() {
        if (m_Transport.Get()) m_Transport->Disconnect(RT_OK);
        m_Transport = nullptr;
        connected = false;
    }

    std::atomic<bool> connected{false};
    std::atomic<int> echoes{0};

private:
    CRtAutoPtr<IRtTransport> m_Transport;
    std::mutex m_Mutex;
    std::vector<std::string> m_Received;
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

// Kilobytes of this process's memory: resident now ("VmRSS") or at its peak ("VmHWM").
inline long MemoryKb(const char* aField) {
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kb = -1;
    const size_t length = strlen(aField);
    while (fgets(line, sizeof(line), status))
        if (strncmp(line, aField, length) == 0 && line[length] == ':') kb = atol(line + length + 1);
    fclose(status);
    return kb;
}

// Starts a new peak: "VmHWM" reads the resident size from here on.
inline void ResetMemoryPeak() {
    if (FILE* refs = fopen("/proc/self/clear_refs", "w")) {
        fputs("5", refs);
        fclose(refs);
    }
}

// A figure for the closing report, also shown in the test's output.
inline void Report(const std::string& aWhat, double aValue) {
    testing::Test::RecordProperty(aWhat, std::to_string(aValue));
    printf("[ figure ] %s = %.1f\n", aWhat.c_str(), aValue);
}

inline std::string FrameHeader(uint32_t aLength) {
    std::string header(4, '\0');
    for (int i = 0; i < 4; ++i) header[i] = static_cast<char>((aLength >> (8 * i)) & 0xFF);
    return header;
}

}  // namespace hostile

#endif

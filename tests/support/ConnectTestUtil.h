#ifndef CONNECT_TEST_UTIL_H
#define CONNECT_TEST_UTIL_H

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "support/NetworkTestUtil.h"
#include "util/h/RtConnectionInterface.h"

// Helpers for acceptor and connector tests on real loopback sockets.
namespace conntest {

// Records connect indications from whichever thread they come, keeping a reference to every
// transport unless told not to. The test sets `inside` around the call that starts an attempt,
// so that a report from inside that call shows.
class ConnectRecorder : public IRtAcceptorConnectorSink {
public:
    struct Indication {
        int reason;
        IRtTransport* transport;
        IRtAcceptorConnectorId* id;
        pthread_t thread;
        bool duringCall;
    };

    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override {
        if (aTrpt && keep) aTrpt->AddReference();
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_List.push_back(
            {aReason, keep ? aTrpt : nullptr, aRequestId, pthread_self(), inside.load()});
    }

    size_t Count() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_List.size();
    }
    bool WaitFor(size_t aCount) {
        return nettest::WaitUntil([&] { return Count() >= aCount; });
    }
    Indication At(size_t aIndex) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_List.at(aIndex);
    }
    // Drops the kept transports; call it on the thread the transports belong to.
    void ReleaseAll() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (Indication& indication : m_List) {
            if (indication.transport) indication.transport->ReleaseReference();
            indication.transport = nullptr;
        }
    }

    std::atomic<bool> keep{true};
    std::atomic<bool> inside{false};

private:
    std::mutex m_Mutex;
    std::vector<Indication> m_List;
};

using threadtest::TaskThread;

// A listening TCP socket on 127.0.0.1 that the test accepts from with a bounded wait.
struct RawListener {
    RawListener() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa = nettest::Loopback(0);
        bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
        listen(fd, 16);
        port = nettest::PortOf(fd);
        nettest::BoundBlockingCalls(fd);
    }
    ~RawListener() {
        for (int client : accepted) close(client);
        close(fd);
    }
    int Accept() {
        int client = accept(fd, nullptr, nullptr);
        if (client >= 0) {
            nettest::BoundBlockingCalls(client);
            accepted.push_back(client);
        }
        return client;
    }
    int fd = -1;
    unsigned short port = 0;
    std::vector<int> accepted;
};

// A port on 127.0.0.1 where nothing listens: connects to it are refused.
inline unsigned short ClosedPort() { return ClosedLoopbackPort(); }

// A blocking client connect to 127.0.0.1:aPort; -1 when it failed.
inline int ConnectTo(unsigned short aPort) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    nettest::BoundBlockingCalls(fd);
    sockaddr_in sa = nettest::Loopback(aPort);
    if (connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Whether the peer of a client socket has closed it: a read that ends instead of timing out.
inline bool PeerClosed(int aFd) {
    char byte;
    return recv(aFd, &byte, 1, 0) == 0;
}

}  // namespace conntest

#endif

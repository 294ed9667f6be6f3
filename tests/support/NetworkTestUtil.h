#ifndef NETWORK_TEST_UTIL_H
#define NETWORK_TEST_UTIL_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support/Loopback.h"
#include "support/ThreadTestUtil.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtReactor.h"

// Helpers for transport tests on real loopback sockets. Transports live on the network thread:
// tests create, drive and release them there with OnNetwork and watch from the test thread.
namespace nettest {

using threadtest::WaitUntil;
using threadtest::WaitWhileProgressing;

inline CRtThread* NetworkThread() {
    return CRtThreadManager::Instance()->GetThread(CRtThreadManager::TT_NETWORK);
}
inline IRtReactor* NetworkReactor() {
    return CRtThreadManager::Instance()->GetThreadReactor(CRtThreadManager::TT_NETWORK);
}
inline RtResult OnNetwork(std::function<void()> aFn) {
    return threadtest::RunOn(NetworkThread()->GetEventQueue(), std::move(aFn));
}

inline sockaddr_in Loopback(unsigned short aPort) { return LoopbackAddress(aPort); }

inline unsigned short PortOf(int aFd) {
    sockaddr_in sa = {};
    socklen_t len = sizeof(sa);
    getsockname(aFd, reinterpret_cast<sockaddr*>(&sa), &len);
    return ntohs(sa.sin_port);
}

// Reads and writes on the test thread give up after the suite's patience instead of hanging:
// a starved program may leave its peer without a byte for seconds.
inline void BoundBlockingCalls(int aFd) {
    timeval tv = {static_cast<time_t>(threadtest::kPatience.count() / 1000), 0};
    setsockopt(aFd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    setsockopt(aFd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
}

// A connected TCP pair on 127.0.0.1: `local` is for the transport under test, `peer` stays
// with the test. Each end still open is closed by the destructor.
struct TcpPair {
    TcpPair() {
        ConnectLoopbackPair(peer, local);
        BoundBlockingCalls(peer);
    }
    ~TcpPair() {
        if (peer >= 0) close(peer);
    }
    // The peer's close with a reset instead of an orderly end.
    void ResetPeer() {
        linger lg = {1, 0};
        setsockopt(peer, SOL_SOCKET, SO_LINGER, &lg, sizeof(lg));
        ClosePeer();
    }
    void ClosePeer() {
        close(peer);
        peer = -1;
    }
    // Reads exactly aCount bytes or what came before the time-out.
    std::string ReadPeer(size_t aCount) {
        std::string got;
        char buffer[65536];
        while (got.size() < aCount) {
            ssize_t n = recv(peer, buffer, std::min(sizeof(buffer), aCount - got.size()), 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }
    void WritePeer(const std::string& aText) {
        (void)!send(peer, aText.data(), aText.size(), MSG_NOSIGNAL);
    }

    int local = -1;  // handed to the transport, which closes it
    int peer = -1;
};

// Records the callbacks of a transport, from whichever thread they come; hooks run inside them.
class RecordingSink : public IRtTransportSink {
public:
    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                   CRtTransportParameter* aPara) override {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_strReceived += aData.FlattenChained();
            ++m_nReceives;
            m_Threads.push_back(pthread_self());
            m_bParaNull = m_bParaNull && aPara == nullptr;
        }
        if (onReceive) onReceive(aData, aTrpt);
    }
    void OnSend(IRtTransport* aTrpt, CRtTransportParameter* aPara) override {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            ++m_nSends;
            m_Threads.push_back(pthread_self());
            m_bParaNull = m_bParaNull && aPara == nullptr;
        }
        if (onSend) onSend(aTrpt);
    }
    void OnDisconnect(int aReason, IRtTransport* aTrpt) override {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Reasons.push_back(aReason);
            m_Threads.push_back(pthread_self());
        }
        if (onDisconnect) onDisconnect(aReason, aTrpt);
    }

    std::string Received() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_strReceived;
    }
    int Receives() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_nReceives;
    }
    int Sends() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_nSends;
    }
    std::vector<int> Reasons() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Reasons;
    }
    // Whether every callback so far came on aThread with a null parameter.
    bool AllOn(pthread_t aThread) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (pthread_t t : m_Threads)
            if (!pthread_equal(t, aThread)) return false;
        return m_bParaNull;
    }

    std::function<void(CRtMessageBlock&, IRtTransport*)> onReceive;
    std::function<void(IRtTransport*)> onSend;
    std::function<void(int, IRtTransport*)> onDisconnect;

private:
    std::mutex m_Mutex;
    std::string m_strReceived;
    int m_nReceives = 0;
    int m_nSends = 0;
    std::vector<int> m_Reasons;
    std::vector<pthread_t> m_Threads;
    bool m_bParaNull = true;
};

// A chain of heap duplicates over the given pieces, which the chain operations can free.
inline CRtMessageBlock* MakeChain(const std::vector<std::string>& aPieces) {
    CRtMessageBlock* head = nullptr;
    for (const std::string& piece : aPieces) {
        CRtMessageBlock block(static_cast<unsigned>(piece.size()), piece.data(), 0,
                              static_cast<unsigned>(piece.size()));
        CRtMessageBlock* dup = block.DuplicateChained();
        if (head)
            head->Append(dup);
        else
            head = dup;
    }
    return head;
}

// A deterministic byte pattern, so that order and completeness can be checked.
inline std::string Pattern(size_t aSize, unsigned aSeed = 0) {
    std::string text(aSize, '\0');
    for (size_t i = 0; i < aSize; ++i) text[i] = static_cast<char>((i * 131 + aSeed) % 251);
    return text;
}

}  // namespace nettest

#endif

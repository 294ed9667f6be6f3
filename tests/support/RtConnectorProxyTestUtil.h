#ifndef RT_CONNECTOR_PROXY_TEST_UTIL_H
#define RT_CONNECTOR_PROXY_TEST_UTIL_H

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/ConnectTestUtil.h"
#include "support/NetworkTestUtil.h"
#include "support/ProxyPeers.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtTimeValue.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtConnectionManager.h"
#include "util/network/RtHttpProxyInfo.h"
#include "util/network/RtHttpProxyInfoGetter.h"
#include "util/network/RtHttpProxyInfoGetterByUpperLayer.h"
#include "util/network/RtHttpProxyManager.h"

// Peers and helpers for the proxy tests: a scripted TCP server on 127.0.0.1 that plays a proxy
// or a web server byte by byte, a proxy source the test controls, and a length-packaged echo
// server behind the proxies.
namespace proxytest {

// Reads of a scripted peer give up after the suite's patience; it never hangs a test.
inline std::string ReadSome(int aFd) {
    char buffer[65536];
    ssize_t n = recv(aFd, buffer, sizeof(buffer), 0);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

inline std::string ReadExactly(int aFd, size_t aCount) {
    std::string got;
    char buffer[4096];
    while (got.size() < aCount) {
        ssize_t n = recv(aFd, buffer, std::min(sizeof(buffer), aCount - got.size()), 0);
        if (n <= 0) break;
        got.append(buffer, size_t(n));
    }
    return got;
}

// One request head, up to and with its blank line; what came behind it is kept in aRest.
inline std::string ReadHead(int aFd, std::string& aRest) {
    std::string text;
    text.swap(aRest);
    size_t end;
    while ((end = text.find("\r\n\r\n")) == std::string::npos && text.size() < 65536) {
        std::string more = ReadSome(aFd);
        if (more.empty()) return std::string();
        text += more;
    }
    if (end == std::string::npos) return std::string();
    aRest = text.substr(end + 4);
    return text.substr(0, end + 4);
}

inline void WriteAll(int aFd, const std::string& aText) {
    (void)!send(aFd, aText.data(), aText.size(), MSG_NOSIGNAL);
}

// Sends back what arrives until the other end closes.
inline void EchoUntilClose(int aFd, const std::string& aAlready = std::string()) {
    if (!aAlready.empty()) WriteAll(aFd, aAlready);
    for (std::string data = ReadSome(aFd); !data.empty(); data = ReadSome(aFd)) WriteAll(aFd, data);
}

// A TCP server on 127.0.0.1 that runs the script for each connection it accepts, one at a time,
// on a thread of its own, and records what the script notes.
class ScriptedPeer {
public:
    typedef std::function<void(int aFd, ScriptedPeer& aPeer)> Script;

    explicit ScriptedPeer(Script aScript) : m_Script(std::move(aScript)) {
        for (;;) {
            m_nListener = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in sa = nettest::Loopback(0);
            bind(m_nListener, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
            m_wPort = nettest::PortOf(m_nListener);
            if (m_wPort == 0 || FirstProxyOnPort(m_wPort)) break;
            close(m_nListener);
        }
        listen(m_nListener, 8);
        m_Thread = std::thread([this] { Run(); });
    }
    ~ScriptedPeer() {
        m_bStop = true;
        // Wakes a script that waits for its client.
        int current = m_nCurrent.load();
        if (current >= 0) shutdown(current, SHUT_RDWR);
        m_Thread.join();
        close(m_nListener);
    }

    unsigned short Port() const { return m_wPort; }
    int Connections() const { return m_nConnections; }
    void Note(const std::string& aText) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Notes.push_back(aText);
    }
    std::vector<std::string> Notes() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Notes;
    }
    bool Stopping() const { return m_bStop; }

private:
    void Run() {
        while (!m_bStop) {
            pollfd p = {m_nListener, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = accept(m_nListener, nullptr, nullptr);
            if (fd < 0) continue;
            nettest::BoundBlockingCalls(fd);
            ++m_nConnections;
            m_nCurrent = fd;
            if (!m_bStop) m_Script(fd, *this);
            m_nCurrent = -1;
            close(fd);
        }
    }

    Script m_Script;
    int m_nListener = -1;
    unsigned short m_wPort = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nConnections{0};
    std::atomic<int> m_nCurrent{-1};
    std::mutex m_Mutex;
    std::vector<std::string> m_Notes;
    std::thread m_Thread;
};

// A proxy source the test fills: its proxies in order, "" for a direct connection; or, with
// `later` set, the answer that comes later through the manager's observers; with
// `answerInside` too, that answer is told at once, inside the question answered "later", as a
// source whose lookup ends on another thread before the question returns may tell it. Set it up
// before installing it; it is read on the network thread.
class TestProxySource : public IRtHttpProxyInfoGetter {
public:
    uint32_t AddReference() override { return ++m_nRefs; }
    uint32_t ReleaseReference() override { return --m_nRefs; }
    int StartUp(const CRtString&) override { return 0; }
    int Reset(const CRtString&, unsigned short) override {
        ++resets;
        m_nCursor = 0;
        return 1;
    }
    int GetNextProxyInfo(const CRtString&, unsigned short, CRtHttpProxyInfo*& aRecord) override {
        ++asked;
        if (later) {
            if (answerInside) {
                later = false;
                CRtHttpProxyManager::Instance()->OnObserve("any", nullptr);
            }
            return RESULT_LATER;
        }
        if (m_nCursor >= proxies.size()) return RESULT_NO_MORE;
        const std::pair<std::string, CRtHttpProxyInfo::PROXY_TYPE>& proxy = proxies[m_nCursor++];
        CRtHttpProxyManager::Instance()->CreateProxyInfo(proxy.first.c_str(), proxy.second,
                                                         aRecord);
        if (aRecord && !user.empty()) {
            aRecord->SetUserName(user.c_str());
            aRecord->SetPasswd(password.c_str());
        }
        return RESULT_RECORD;
    }

    std::vector<std::pair<std::string, CRtHttpProxyInfo::PROXY_TYPE>> proxies;
    // Credentials put into every record handed out.
    std::string user;
    std::string password;
    std::atomic<bool> later{false};
    std::atomic<bool> answerInside{false};
    std::atomic<int> asked{0};
    std::atomic<int> resets{0};

private:
    std::atomic<uint32_t> m_nRefs{0};
    size_t m_nCursor = 0;
};

inline std::string Loopback(unsigned short aPort) { return "127.0.0.1:" + std::to_string(aPort); }

// Every source starts again from its first proxy, and nothing is chosen.
inline void RestartSources() {
    for (int i = 0; i < 8 && CRtHttpProxyManager::Instance()->ClearCacheProxy("", 0) != 0; ++i) {
    }
}

// Installs the source in the manager's second slot for its lifetime, with the upper layer's
// proxies emptied, so that the source alone answers.
class SourceScope {
public:
    explicit SourceScope(TestProxySource& aSource) {
        CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttp("");
        CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttps("");
        Manager()->SetGetterForTest(1, &aSource);
        RestartSources();
    }
    ~SourceScope() {
        Manager()->SetGetterForTest(1, nullptr);
        RestartSources();
    }
    static CRtHttpProxyManager* Manager() { return CRtHttpProxyManager::Instance(); }
};

// The connect result and the transport, which the recorder keeps; lives with the test, used on
// the network thread.
class ConnectSink : public IRtAcceptorConnectorSink, public IRtTransportSink {
public:
    void OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtAcceptorConnectorId*) override {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            reasons.push_back(aReason);
        }
        if (aTrpt) {
            transport = aTrpt;
            transport->OpenWithSink(this);
        }
        ++indications;
    }
    void OnReceive(CRtMessageBlock& aData, IRtTransport*, CRtTransportParameter*) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        messages.push_back(aData.FlattenChained());
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override {}
    void OnDisconnect(int aReason, IRtTransport*) override { disconnect = aReason; }

    int Reason() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return reasons.empty() ? -1 : reasons.front();
    }
    std::vector<std::string> Messages() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return messages;
    }
    std::string Joined() {
        std::string all;
        for (const std::string& m : Messages()) all += m;
        return all;
    }
    // On the network thread.
    RtResult Send(const std::string& aText) {
        CRtMessageBlock block(unsigned(aText.size()), aText.data(), CRtMessageBlock::EXTERNAL_DATA,
                              unsigned(aText.size()));
        return transport->SendData(block, 1, 0);
    }
    void Drop() {
        if (transport.Get()) transport->Disconnect(0);
        transport = nullptr;
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        reasons.clear();
        messages.clear();
        indications = 0;
        disconnect = -1;
    }

    std::atomic<int> indications{0};
    std::atomic<int> disconnect{-1};
    CRtAutoPtr<IRtTransport> transport;

private:
    std::mutex m_Mutex;
    std::vector<int> reasons;
    std::vector<std::string> messages;
};

// Starts a connect of the type word to 127.0.0.1:aPort from the network thread.
inline CRtAutoPtr<IRtConnector> StartConnect(uint32_t aType, const CRtInetAddr& aTarget,
                                             ConnectSink& aSink, long aTimeoutMs = 10000) {
    CRtAutoPtr<IRtConnector> connector;
    nettest::OnNetwork([&] {
        if (CRtConnectionManager::Instance()->CreateConnectionClient(aType, connector.ParaOut()) !=
            RT_OK)
            return;
        CRtTimeValue timeout(aTimeoutMs / 1000, (aTimeoutMs % 1000) * 1000);
        connector->AsycConnect(&aSink, aTarget, &timeout);
    });
    return connector;
}

// A length-packaged server on 127.0.0.1 that sends every message back; on the network thread.
class EchoServer : public IRtAcceptorConnectorSink, public IRtTransportSink {
public:
    EchoServer() {
        nettest::OnNetwork([this] {
            CRtConnectionManager::Instance()->CreateConnectionServer(RT_CONNECTION_TYPE_LENPKG_TCP,
                                                                     m_Acceptor.ParaOut());
            // Another program may take the port drawn free before the listen, and a proxy
            // asked for it would reach that program instead: another port is drawn then.
            for (int attempt = 0; attempt < 5 && listening != RT_OK; ++attempt) {
                port = FreeLoopbackPort();
                listening = m_Acceptor->StartListen(this, CRtInetAddr("127.0.0.1", port));
            }
        });
    }
    ~EchoServer() {
        nettest::OnNetwork([this] {
            for (CRtAutoPtr<IRtTransport>& t : m_Accepted) t->Disconnect(0);
            m_Accepted.clear();
            m_Acceptor->StopListen(0);
            m_Acceptor = nullptr;
        });
    }
    void OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtAcceptorConnectorId*) override {
        if (aReason != RT_OK || !aTrpt) return;
        m_Accepted.push_back(aTrpt);
        aTrpt->OpenWithSink(this);
        ++accepted;
    }
    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt, CRtTransportParameter*) override {
        CRtMessageBlock* copy = aData.DuplicateChained();
        if (aTrpt->SendData(*copy, 1, 1) != RT_OK) copy->DestroyChained();
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override {}
    void OnDisconnect(int, IRtTransport*) override {}

    unsigned short port = 0;
    RtResult listening = -1;
    std::atomic<int> accepted{0};

private:
    CRtAutoPtr<IRtAcceptor> m_Acceptor;
    std::vector<CRtAutoPtr<IRtTransport>> m_Accepted;
};

}  // namespace proxytest

#endif

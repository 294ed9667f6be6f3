#ifndef RT_HTTP_CHANNEL_FAKES_H
#define RT_HTTP_CHANNEL_FAKES_H

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "support/NetworkTestUtil.h"
#include "support/TinyHttpServer.h"
#include "util/network/RtChannelHttpClient.h"
#include "util/network/RtChannelHttpClientAuth.h"
#include "util/network/RtChannelHttpClientWithBrowerProxy.h"
#include "util/network/RtHttpAtomList.h"
#include "util/network/RtHttpProxyInfo.h"
#include "util/network/RtHttpProxySource.h"

// Stand-ins for what the client channels call beside the network: an authorization whose
// decisions the test scripts, and a proxy source with a list of proxies. Both count what they
// were asked, from whichever thread.
namespace httptest {

// What every FakeAuth does and what was asked of them; one per test, installed as the
// channels' authorization for its scope.
struct AuthScript {
    AuthScript() {
        s_pCurrent = this;
        CRtChannelHttpClient::SetAuthFactory(&Make);
    }
    ~AuthScript() {
        CRtChannelHttpClient::SetAuthFactory(nullptr);
        s_pCurrent = nullptr;
    }

    // Challenges answered with credentials; later ones end the exchange with RT_ERROR_FAILURE.
    int answers = 1;
    // Wait until the server has closed the connection before answering, as a slow prompt
    // would, so that the request goes out on a new connection.
    bool waitForClose = false;
    // The user closes the channel right after the answer.
    bool closeAfterAnswer = false;
    // Take over lost connections: the user is not told.
    bool takeOverLoss = false;

    std::atomic<int> made{0}, opens{0}, proxyChanges{0}, challenges{0}, serverFailures{0},
        losses{0}, closes{0};
    std::mutex mutex;
    std::vector<std::string> topics;

    static IRtChannelHttpClientAuth* Make(CRtChannelHttpClient* aChannel);
    static AuthScript* s_pCurrent;
};
inline AuthScript* AuthScript::s_pCurrent = nullptr;

class FakeAuth : public IRtChannelHttpClientAuth {
public:
    FakeAuth(CRtChannelHttpClient* aChannel, AuthScript& aScript)
        : m_pChannel(aChannel), m_Script(aScript) {
        ++m_Script.made;
    }

    void OnOpenForNewSink() override { ++m_Script.opens; }
    void OnProxyInfoChanged() override { ++m_Script.proxyChanges; }
    RtResult OnChallenge() override {
        if (++m_Script.challenges > m_Script.answers) return RT_ERROR_FAILURE;
        if (m_Script.waitForClose)
            nettest::WaitUntil([&] { return !m_pChannel->IsTransportAlive(); });
        m_pChannel->GetRequestHead().SetHeader(CRtHttpAtomList::Authorization, "Basic dGVzdA==");
        RtResult rv = m_pChannel->DoAuthorizationOpen_i();
        if (m_Script.closeAfterAnswer) m_pChannel->Disconnect(0);
        return rv == RT_OK ? RT_ERROR_PARTIAL_DATA : rv;
    }
    void OnServerFailure() override { ++m_Script.serverFailures; }
    int OnConnectionLost(int, IRtTransport*) override {
        ++m_Script.losses;
        if (!m_Script.takeOverLoss) return 0;
        m_pChannel->ReleaseConnection_i();
        return 1;
    }
    void OnObserve(const char* aTopic, void*) override {
        std::lock_guard<std::mutex> lock(m_Script.mutex);
        m_Script.topics.push_back(aTopic);
    }
    void OnClose() override { ++m_Script.closes; }

private:
    CRtChannelHttpClient* m_pChannel;
    AuthScript& m_Script;
};

inline IRtChannelHttpClientAuth* AuthScript::Make(CRtChannelHttpClient* aChannel) {
    return s_pCurrent ? new FakeAuth(aChannel, *s_pCurrent) : nullptr;
}

// Answers requests without credentials with a 401, then with a 200 once they carry them.
inline TinyHttpServer::Handler ChallengingServer(bool aCloseAfterChallenge) {
    return [aCloseAfterChallenge](const TinyHttpServer::Request& aRequest) {
        if (aRequest.bytes.find("\r\nAuthorization: ") == std::string::npos)
            return TinyHttpServer::Reply{
                {TinyHttpServer::WithLength(401, "Unauthorized", "denied",
                                            "WWW-Authenticate: Basic realm=\"r\"\r\n")},
                aCloseAfterChallenge};
        return TinyHttpServer::Reply{{TinyHttpServer::WithLength(200, "OK", "welcome")}};
    };
}

// Offers proxies on 127.0.0.1 in list order, the current one until it is cleared; answers
// "later" for the first `later` questions. Installed for its scope.
class FakeProxySource : public IRtHttpProxySource {
public:
    explicit FakeProxySource(std::vector<unsigned short> aPorts, int aLater = 0)
        : m_Ports(std::move(aPorts)), m_nLater(aLater) {
        CRtChannelHttpClientWithBrowerProxy::SetProxySource(this);
    }
    ~FakeProxySource() override { CRtChannelHttpClientWithBrowerProxy::SetProxySource(nullptr); }

    int GetProxyInfo(const CRtString& aHost, unsigned short aPort,
                     CRtHttpProxyInfo*& aRecord) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Asked.push_back(aHost + ":" + std::to_string(aPort));
        if (m_nLater > 0) {
            --m_nLater;
            return 2;
        }
        if (m_nCursor >= m_Ports.size()) return 1;
        aRecord = new CRtHttpProxyInfo;
        aRecord->Init("127.0.0.1", m_Ports[m_nCursor], CRtHttpProxyInfo::PROXY_TYPE_HTTP);
        aRecord->AddReference();
        return 0;
    }
    int ClearCacheProxy(const CRtString&, unsigned short) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        ++m_nClears;
        return ++m_nCursor < m_Ports.size() ? RT_ERROR_FOUND : RT_OK;
    }
    int AddObserver(IRtObserver*) override {
        ++m_nAdds;
        return RT_OK;
    }
    int RemoveObserver(IRtObserver*) override {
        ++m_nRemoves;
        return RT_OK;
    }

    std::vector<std::string> Asked() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Asked;
    }
    int Clears() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_nClears;
    }
    int Adds() const { return m_nAdds; }
    int Removes() const { return m_nRemoves; }

private:
    std::mutex m_Mutex;
    std::vector<unsigned short> m_Ports;
    int m_nLater;
    size_t m_nCursor = 0;
    int m_nClears = 0;
    std::vector<std::string> m_Asked;
    std::atomic<int> m_nAdds{0}, m_nRemoves{0};
};

}  // namespace httptest

#endif

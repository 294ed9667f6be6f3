// The proxy manager behind the client channel that finds its own proxies: after the direct
// attempt failed, the upper layer's HTTP proxy and then its HTTPS proxy, the end of the walk
// when both failed, and a proxy's challenge answered with the upper layer's pair for it.
#include <gtest/gtest.h>

#include <string>

#include "support/RtHttpAuthTestUtil.h"
#include "support/RtHttpChannelTestUtil.h"
#include "support/TinyHttpServer.h"
#include "util/network/RtChannelHttpClient.h"
#include "util/network/RtHttpAuthInfoGetterByUpperLayer.h"
#include "util/network/RtHttpProxyInfoGetterByUpperLayer.h"
#include "util/network/RtHttpProxyManager.h"

namespace {

using Reply = TinyHttpServer::Reply;
using Request = TinyHttpServer::Request;

const unsigned kFindProxies = CRtChannelHttpClient::FLAG_BROWSER_PROXY;

std::string At(unsigned short aPort) { return "127.0.0.1:" + std::to_string(aPort); }

class HttpProxyChannel : public testing::Test {
protected:
    void SetUp() override {
        m_strSite = "http://" + At(conntest::ClosedPort()) + "/page";
        RestartSources();
    }
    void TearDown() override {
        CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttp("");
        CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttps("");
        CRtHttpAuthInfoGetterByUpperLayer::Instance()->SetUserNameAndPassword("", "");
        RestartSources();
    }
    static void RestartSources() {
        for (int i = 0; i < 8 && CRtHttpProxyManager::Instance()->ClearCacheProxy("", 0) != 0;
             ++i) {
        }
    }

    std::string m_strSite;
    httptest::TaskChannel m_Channel;
};

TEST_F(HttpProxyChannel, AfterTheDirectAttemptTheHttpProxyThenTheHttpsProxyIsTried) {
    TinyHttpServer second([](const Request&) {
        return Reply{{TinyHttpServer::WithLength(200, "OK", "through the second")}};
    });
    CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttp(At(conntest::ClosedPort()));
    CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttps(At(second.Port()));
    ASSERT_EQ(RT_OK, m_Channel.Create(m_strSite, kFindProxies));
    ASSERT_EQ(RT_OK, m_Channel.OpenAndSend());
    ASSERT_TRUE(m_Channel.sink.WaitForDeliveries(1));
    EXPECT_EQ("through the second", m_Channel.sink.Deliveries()[0].body);
    EXPECT_EQ(std::vector<int>{RT_OK}, m_Channel.sink.Connects());
    EXPECT_EQ(0u, second.Requests().at(0).bytes.find("GET " + m_strSite + " HTTP/1.1\r\n"));
}

TEST_F(HttpProxyChannel, WhenEveryProxyFailedTheUserIsToldOnceAndTheProxiesAreForgotten) {
    CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttp(At(conntest::ClosedPort()));
    CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttps(At(conntest::ClosedPort()));
    ASSERT_EQ(RT_OK, m_Channel.Create(m_strSite, kFindProxies));
    ASSERT_EQ(RT_OK, m_Channel.OpenAndSend());
    ASSERT_TRUE(m_Channel.sink.WaitForConnects(1));
    EXPECT_TRUE(m_Channel.sink.QuietFor(100));
    EXPECT_EQ(std::vector<int>{RT_ERROR_NOT_FOUND}, m_Channel.sink.Connects());
    EXPECT_FALSE(CRtHttpProxyInfoGetterByUpperLayer::Instance()->IsUpperLayerProxy(
        At(conntest::ClosedPort())));
}

TEST_F(HttpProxyChannel, TheUpperLayersProxyGetsItsPairAndTheReconnectStaysHidden) {
    TinyHttpServer proxy([](const Request& aRequest) {
        if (authtest::HeaderOf(aRequest.bytes, "Proxy-Authorization") == "Basic Ym9iOnB3")
            return Reply{{TinyHttpServer::WithLength(200, "OK", "authorized")}};
        Reply reply{{TinyHttpServer::WithLength(407, "Proxy Authentication Required", "",
                                                "Proxy-Authenticate: Basic realm=\"r\"\r\n"
                                                "Connection: close\r\n")}};
        reply.close = true;
        return reply;
    });
    CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttp(At(proxy.Port()));
    CRtHttpAuthInfoGetterByUpperLayer::Instance()->SetUserNameAndPassword("bob", "pw");
    ASSERT_EQ(RT_OK, m_Channel.Create(m_strSite, kFindProxies));
    ASSERT_EQ(RT_OK, m_Channel.OpenAndSend("body"));
    ASSERT_TRUE(m_Channel.sink.WaitForDeliveries(1));
    EXPECT_EQ("authorized", m_Channel.sink.Deliveries()[0].body);
    // The channel sent the request again itself on its new connection.
    EXPECT_EQ(std::vector<int>{RT_OK}, m_Channel.sink.Connects());
    EXPECT_EQ(2u, proxy.Connections());
    std::vector<Request> requests = proxy.Requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("body", requests[1].bytes.substr(requests[1].bytes.size() - 4));
}

}  // namespace

// The client channel that finds its proxies: the web server directly first, then each proxy
// its source offers until one connects or none is left, a source that answers later, and a
// reconnect after a challenge that its user never sees.
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/RtHttpChannelFakes.h"
#include "support/RtHttpChannelTestUtil.h"
#include "support/TinyHttpServer.h"
#include "util/network/RtChannelHttpClient.h"

using httptest::FakeProxySource;
using httptest::TaskChannel;
using Reply = TinyHttpServer::Reply;

namespace {

const unsigned kFlag = CRtChannelHttpClient::FLAG_BROWSER_PROXY;

TinyHttpServer::Handler Answer(const std::string& aBody) {
    return [aBody](const TinyHttpServer::Request&) {
        return Reply{{TinyHttpServer::WithLength(200, "OK", aBody)}};
    };
}

std::string ClosedUrl(const std::string& aPath) {
    return "http://127.0.0.1:" + std::to_string(conntest::ClosedPort()) + aPath;
}

TEST(RtHttpChannelBrowserProxy, AReachableServerIsUsedDirectlyAndTheSourceIsNeverAsked) {
    TinyHttpServer server(Answer("direct"));
    FakeProxySource source({server.Port()});
    TaskChannel channel;
    ASSERT_EQ(channel.Create(server.Url("/d"), kFlag), RT_OK);
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForDeliveries(1));
    EXPECT_EQ(channel.sink.Deliveries()[0].body, "direct");
    EXPECT_EQ(channel.sink.Connects(), std::vector<int>{RT_OK});
    EXPECT_TRUE(source.Asked().empty());
    EXPECT_EQ(server.Requests()[0].bytes.rfind("GET /d HTTP/1.1\r\n", 0), 0u);
}

TEST(RtHttpChannelBrowserProxy, AnUnreachableServerIsTriedThroughEachProxyInTurn) {
    TinyHttpServer proxy(Answer("via the second proxy"));
    FakeProxySource source({conntest::ClosedPort(), proxy.Port()});
    TaskChannel channel;
    std::string url = ClosedUrl("/p?q=1");
    ASSERT_EQ(channel.Create(url, kFlag), RT_OK);
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForDeliveries(1));

    EXPECT_EQ(channel.sink.Deliveries()[0].body, "via the second proxy");
    EXPECT_EQ(channel.sink.Connects(), std::vector<int>{RT_OK});
    EXPECT_EQ(source.Clears(), 1);
    ASSERT_EQ(source.Asked().size(), 2u);
    EXPECT_EQ(source.Asked()[0], url.substr(7, url.find('/', 7) - 7));
    // Through a proxy the request names the whole URL.
    EXPECT_EQ(proxy.Requests()[0].bytes, "GET " + url + " HTTP/1.1\r\nHost: " + source.Asked()[0] +
                                             "\r\nAccept: */*\r\nUser-Agent: brenvik httpclient\r\n"
                                             "Proxy-Connection: keep-alive\r\n\r\n");
}

TEST(RtHttpChannelBrowserProxy, WhenEveryProxyFailsTheUserGets10011Once) {
    FakeProxySource source({conntest::ClosedPort(), conntest::ClosedPort()});
    TaskChannel channel;
    ASSERT_EQ(channel.Create(ClosedUrl("/"), kFlag), RT_OK);
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForConnects(1));
    EXPECT_TRUE(channel.sink.QuietFor(100));
    EXPECT_EQ(channel.sink.Connects(), std::vector<int>{RT_ERROR_NOT_FOUND});
    EXPECT_EQ(source.Clears(), 2);
}

TEST(RtHttpChannelBrowserProxy, WithoutProxiesAFailedDirectAttemptGives10001) {
    LogCapture log;
    TaskChannel channel;
    ASSERT_EQ(channel.Create(ClosedUrl("/"), kFlag), RT_OK);
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForConnects(1));
    EXPECT_EQ(channel.sink.Connects(), std::vector<int>{RT_ERROR_FAILURE});
    EXPECT_TRUE(log.InfoHas(
        "CRtChannelHttpClientWithBrowerProxy::AsyncOpen, GetProxyInfo() none. addr=127.0.0.1"));
}

TEST(RtHttpChannelBrowserProxy, ASourceThatAnswersLaterIsWaitedForUntilItNotifies) {
    TinyHttpServer proxy(Answer("after the wait"));
    FakeProxySource source({proxy.Port()}, 1);
    TaskChannel channel;
    ASSERT_EQ(channel.Create(ClosedUrl("/w"), kFlag), RT_OK);
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(nettest::WaitUntil([&] { return source.Adds() == 1; }));
    EXPECT_TRUE(channel.sink.QuietFor(100));
    EXPECT_TRUE(channel.sink.Connects().empty());

    channel.Run([](IRtChannelHttpClient* aChannel) {
        return static_cast<CRtChannelHttpClient*>(aChannel)->OnObserve("HttpProxyManager", nullptr);
    });
    ASSERT_TRUE(channel.sink.WaitForDeliveries(1));
    EXPECT_EQ(channel.sink.Deliveries()[0].body, "after the wait");
    EXPECT_EQ(channel.sink.Connects(), std::vector<int>{RT_OK});

    int removes = source.Removes();
    channel.Run([](IRtChannelHttpClient* aChannel) { return aChannel->Disconnect(0); });
    EXPECT_EQ(source.Removes(), removes + 1);
}

// The user was told of the first connection; the one after the challenge stays hidden and the
// channel sends the request again itself.
TEST(RtHttpChannelBrowserProxy, AReconnectAfterAChallengeIsHiddenAndTheRequestResent) {
    httptest::AuthScript script;
    script.waitForClose = true;
    TinyHttpServer server(httptest::ChallengingServer(true));
    TaskChannel channel;
    ASSERT_EQ(channel.Create(server.Url("/private"), kFlag), RT_OK);
    channel.Run([](IRtChannelHttpClient* aChannel) { return aChannel->SetRequestMethod("POST"); });
    ASSERT_EQ(channel.OpenAndSend("form=1"), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForDeliveries(1));
    EXPECT_EQ(channel.sink.Deliveries()[0].body, "welcome");
    EXPECT_EQ(channel.sink.Connects(), std::vector<int>{RT_OK});
    EXPECT_TRUE(channel.sink.QuietFor(50));

    std::vector<TinyHttpServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].connection, 1u);
    EXPECT_NE(requests[1].bytes.find("\r\nAuthorization: Basic dGVzdA==\r\n"), std::string::npos);
    EXPECT_NE(requests[1].bytes.find("\r\n\r\nform=1"), std::string::npos);
}

}  // namespace

// How the client channel hands 401 and 407 answers to its authorization and sends the request
// again: on the live connection, or on a new one opened from its thread's queue; what happens
// without an authorization, and the other points at which the authorization is told.
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/RtHttpChannelFakes.h"
#include "support/RtHttpChannelTestUtil.h"
#include "support/TinyHttpServer.h"

using httptest::AuthScript;
using httptest::TaskChannel;
using Reply = TinyHttpServer::Reply;

namespace {

bool HasCredentials(const TinyHttpServer::Request& aRequest) {
    return aRequest.bytes.find("\r\nAuthorization: Basic dGVzdA==\r\n") != std::string::npos;
}

TEST(RtHttpChannelAuthSeam, AChallengeIsAnsweredOnTheLiveConnectionWithTheSameBody) {
    AuthScript script;
    TinyHttpServer server(httptest::ChallengingServer(false));
    TaskChannel channel;
    ASSERT_EQ(channel.Create(server.Url("/private")), RT_OK);
    channel.Run([](IRtChannelHttpClient* aChannel) { return aChannel->SetRequestMethod("POST"); });
    ASSERT_EQ(channel.OpenAndSend("x=1"), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForDeliveries(1));

    // The answer to the challenge never reaches the user.
    std::vector<httptest::ChannelRecorder::Delivery> got = channel.sink.Deliveries();
    EXPECT_EQ(got[0].body, "welcome");
    EXPECT_EQ(got[0].status, 200);
    EXPECT_TRUE(channel.sink.QuietFor(50));
    EXPECT_EQ(channel.sink.Deliveries().size(), 1u);
    EXPECT_EQ(channel.sink.Connects(), std::vector<int>{RT_OK});
    EXPECT_EQ(script.challenges, 1);

    std::vector<TinyHttpServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(HasCredentials(requests[0]));
    EXPECT_TRUE(HasCredentials(requests[1]));
    for (const TinyHttpServer::Request& request : requests) {
        EXPECT_EQ(request.bytes.rfind("POST /private HTTP/1.1\r\n", 0), 0u);
        EXPECT_NE(request.bytes.find("\r\nContent-Length: 3\r\n"), std::string::npos);
        EXPECT_EQ(request.bytes.substr(request.bytes.size() - 7), "\r\n\r\nx=1");
    }
    EXPECT_EQ(server.Connections(), 1u);
}

// The plain channel reports the new connection, and its user sends the request again.
TEST(RtHttpChannelAuthSeam, AChallengeAfterTheServerClosedIsAnsweredOnANewConnection) {
    AuthScript script;
    script.waitForClose = true;
    TinyHttpServer server(httptest::ChallengingServer(true));
    TaskChannel channel;
    ASSERT_EQ(channel.Create(server.Url("/private")), RT_OK);
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForDeliveries(1));
    EXPECT_EQ(channel.sink.Deliveries()[0].body, "welcome");
    EXPECT_EQ(channel.sink.Connects(), (std::vector<int>{RT_OK, RT_OK}));
    EXPECT_TRUE(channel.sink.Disconnects().empty());
    EXPECT_TRUE(channel.sink.AllOn(channel.Thread()));
    EXPECT_EQ(server.Connections(), 2u);
    std::vector<TinyHttpServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].connection, 1u);
    EXPECT_TRUE(HasCredentials(requests[1]));
}

TEST(RtHttpChannelAuthSeam, AUserWhoClosesBeforeTheReconnectDoesNotSeeTheChannelOpenAgain) {
    AuthScript script;
    script.waitForClose = true;
    script.closeAfterAnswer = true;
    TinyHttpServer server(httptest::ChallengingServer(true));
    TaskChannel channel;
    ASSERT_EQ(channel.Create(server.Url("/private")), RT_OK);
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(nettest::WaitUntil([&] { return script.challenges == 1; }));
    EXPECT_TRUE(channel.sink.QuietFor(200));
    EXPECT_EQ(channel.sink.Connects().size(), 1u);
    EXPECT_EQ(server.Connections(), 1u);
}

// Without an authorization, or once it gives up, the exchange ends with RT_ERROR_FAILURE and the
// body of the challenge is not delivered.
TEST(RtHttpChannelAuthSeam, ChallengesThatCannotBeAnsweredEndTheExchangeWith10001) {
    struct Case {
        const char* name;
        bool withAuth;
        int status;
    };
    for (const Case& c :
         {Case{"no authorization 401", false, 401}, Case{"no authorization 407", false, 407},
          Case{"authorization gives up", true, 401}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AuthScript> script(c.withAuth ? new AuthScript : nullptr);
        // Whatever the library installed: these channels have no authorization at all.
        if (!c.withAuth) CRtChannelHttpClient::SetAuthFactory(nullptr);
        TinyHttpServer server([&c](const TinyHttpServer::Request&) {
            return Reply{{TinyHttpServer::WithLength(c.status, "Denied", "go away")}};
        });
        TaskChannel channel;
        ASSERT_EQ(channel.Create(server.Url("/private")), RT_OK);
        ASSERT_EQ(channel.OpenAndSend(), RT_OK);
        ASSERT_TRUE(channel.sink.WaitForDisconnects(1));
        EXPECT_EQ(channel.sink.Disconnects(), std::vector<int>{RT_ERROR_FAILURE});
        EXPECT_TRUE(channel.sink.Deliveries().empty());
        EXPECT_EQ(server.Requests().size(), c.withAuth ? 2u : 1u);
    }
}

TEST(RtHttpChannelAuthSeam, ServerFailuresAreToldToTheAuthorizationAndDelivered) {
    AuthScript script;
    TinyHttpServer server([](const TinyHttpServer::Request&) {
        return Reply{{TinyHttpServer::WithLength(503, "Service Unavailable", "later")}};
    });
    TaskChannel channel;
    ASSERT_EQ(channel.Create(server.Url("/busy")), RT_OK);
    LogCapture log;
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(channel.sink.WaitForDeliveries(1));
    EXPECT_EQ(channel.sink.Deliveries()[0].status, 503);
    EXPECT_EQ(channel.sink.Deliveries()[0].body, "later");
    EXPECT_EQ(script.serverFailures, 1);
    EXPECT_TRUE(log.InfoHas(
        "CRtChannelHttpClient::ParserHttpProtocol_t status=503 text=Service Unavailable"));
}

TEST(RtHttpChannelAuthSeam, TheAuthorizationHearsOfOpeningsThroughAProxyCloseAndNotifications) {
    AuthScript script;
    TinyHttpServer proxy([](const TinyHttpServer::Request&) { return Reply{}; });
    TaskChannel direct, proxied;
    ASSERT_EQ(direct.Create(proxy.Url("/")), RT_OK);
    ASSERT_EQ(proxied.CreateWithProxy("http://site.example/", proxy.Port()), RT_OK);
    EXPECT_EQ(script.made, 2);
    ASSERT_EQ(direct.Open(), RT_OK);
    EXPECT_EQ(script.opens, 0);
    ASSERT_EQ(proxied.Open(), RT_OK);
    // The same sink again is no new user.
    ASSERT_EQ(proxied.Open(), RT_OK);
    EXPECT_EQ(script.opens, 1);

    int topicData = 0;
    proxied.Run([&](IRtChannelHttpClient* aChannel) {
        return static_cast<CRtChannelHttpClient*>(aChannel)->OnObserve("AuthInfoGetter",
                                                                       &topicData);
    });
    {
        std::lock_guard<std::mutex> lock(script.mutex);
        EXPECT_EQ(script.topics, std::vector<std::string>{"AuthInfoGetter"});
    }
    int closesBefore = script.closes;
    proxied.Run([](IRtChannelHttpClient* aChannel) { return aChannel->Disconnect(0); });
    EXPECT_EQ(script.closes, closesBefore + 1);
}

TEST(RtHttpChannelAuthSeam, ALossTheAuthorizationTakesOverIsNotReported) {
    AuthScript script;
    script.takeOverLoss = true;
    TinyHttpServer server([](const TinyHttpServer::Request&) { return Reply{{}, true}; });
    TaskChannel channel;
    ASSERT_EQ(channel.Create(server.Url("/")), RT_OK);
    ASSERT_EQ(channel.OpenAndSend(), RT_OK);
    ASSERT_TRUE(nettest::WaitUntil([&] { return script.losses == 1; }));
    EXPECT_TRUE(channel.sink.QuietFor(100));
    EXPECT_TRUE(channel.sink.Disconnects().empty());
}

}  // namespace

// A client channel on a task thread answers a proxy's 407 challenges with the upper layer's
// credentials for that proxy: Basic and Digest, on the live connection or on a new one, the
// body sent again each time, three replacements of refused credentials and then RT_ERROR_FAILURE,
// and the failures of challenges nobody can answer.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "support/LogCapture.h"
#include "support/RtHttpAuthTestUtil.h"
#include "support/RtHttpChannelTestUtil.h"
#include "support/TinyHttpServer.h"
#include "util/network/RtHttpAuthInfoGetterByUpperLayer.h"
#include "util/network/RtHttpProxyInfoGetterByUpperLayer.h"

namespace {

using Reply = TinyHttpServer::Reply;
using Request = TinyHttpServer::Request;

const char kUser[] = "alice";
const char kPassword[] = "s3cret";
// The expected Basic answer for kUser and kPassword, written out and not computed. The three
// constants have to be changed together.
const char kBasicAliceS3cret[] = "Basic YWxpY2U6czNjcmV0";

// aChallenges is inserted as raw header lines, so each one must bring its own CR LF. It may be
// empty, which gives a 407 without a challenge.
std::string Challenge407(const std::string& aChallenges) {
    return TinyHttpServer::WithLength(407, "Proxy Authentication Required", "<p>denied</p>",
                                      aChallenges);
}

// Gives an empty string when the request has no such header; the tests use that to tell the first,
// unauthenticated attempt from the later ones.
std::string Credentials(const Request& aRequest) {
    return authtest::HeaderOf(aRequest.bytes, "Proxy-Authorization");
}

// The proxy the upper layer set up, with the pair it gave; the channel's record of it starts
// without credentials.
class HttpAuthorization : public testing::Test {
protected:
    void SetUp() override { SetUpperLayer(kPassword); }
    // Both getters are single shared instances that outlive the fixture. Without this reset a
    // later test would find this proxy and its credentials still set.
    void TearDown() override {
        CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttp("");
        CRtHttpAuthInfoGetterByUpperLayer::Instance()->SetUserNameAndPassword("", "");
    }
    void SetUpperLayer(const char* aPassword) {
        // The server starts first because its port is needed for the address below. Its callback
        // looks up m_Handler at each request, so a test can assign the handler after SetUp(), but
        // must do so before it sends.
        m_pProxy.reset(
            new TinyHttpServer([this](const Request& aRequest) { return m_Handler(aRequest); }));
        CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttp(
            "127.0.0.1:" + std::to_string(m_pProxy->Port()));
        CRtHttpAuthInfoGetterByUpperLayer::Instance()->SetUserNameAndPassword(kUser, aPassword);
    }
    // Opens a channel to the site through the proxy and sends the request.
    void SendRequest(const std::string& aBody = std::string(), const char* aMethod = nullptr) {
        // The site's address is only named in the request line; the connection goes to the proxy's
        // port, so nothing has to listen at the site.
        ASSERT_EQ(RT_OK,
                  m_Channel.CreateWithProxy("http://127.0.0.1:9/site?q=1", m_pProxy->Port()));
        if (aMethod)
            m_Channel.Run([aMethod](IRtChannelHttpClient* aChannel) {
                return aChannel->SetRequestMethod(aMethod);
            });
        ASSERT_EQ(RT_OK, m_Channel.OpenAndSend(aBody));
    }

    // Members are destroyed in reverse order: first the channel, then the server, and the handler
    // last. The server's callback therefore never outlives the function it calls.
    std::function<Reply(const Request&)> m_Handler;
    std::unique_ptr<TinyHttpServer> m_pProxy;
    httptest::TaskChannel m_Channel;
};

TEST_F(HttpAuthorization, ABasicChallengeIsAnsweredOnTheLiveConnection) {
    m_Handler = [](const Request& aRequest) {
        if (Credentials(aRequest) == kBasicAliceS3cret)
            return Reply{{TinyHttpServer::WithLength(200, "OK", "welcome")}};
        return Reply{{Challenge407("Proxy-Authenticate: Basic realm=\"r\"\r\n")}};
    };
    SendRequest();
    ASSERT_TRUE(m_Channel.sink.WaitForDeliveries(1));
    EXPECT_EQ("welcome", m_Channel.sink.Deliveries()[0].body);
    // Waits a little longer so that a second delivery, such as the 407 page, would be seen. The
    // user of the channel must receive the final answer only.
    EXPECT_TRUE(m_Channel.sink.QuietFor(50));
    EXPECT_EQ(1u, m_Channel.sink.Deliveries().size());
    EXPECT_EQ(std::vector<int>{RT_OK}, m_Channel.sink.Connects());

    std::vector<Request> requests = m_pProxy->Requests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("", Credentials(requests[0]));
    EXPECT_EQ(kBasicAliceS3cret, Credentials(requests[1]));
    // Through a proxy the request line carries the full URL, and the repeated request must keep
    // it.
    EXPECT_EQ(0u, requests[1].bytes.find("GET http://127.0.0.1:9/site?q=1 HTTP/1.1\r\n"));
    // A single connection for two requests shows that the answer went out on the one that brought
    // the challenge.
    EXPECT_EQ(1u, m_pProxy->Connections());
}

TEST_F(HttpAuthorization, ADigestChallengeIsAnsweredWithCredentialsTheProxyAccepts) {
    m_Handler = [](const Request& aRequest) {
        // The proxy gives its 200 only to an answer that passes this check, so the delivery of
        // "welcome" already proves the response hash.
        if (authtest::DigestAccepted(aRequest.bytes, "Proxy-Authorization", kUser, "proxy realm",
                                     kPassword, "n0nce"))
            return Reply{{TinyHttpServer::WithLength(200, "OK", "welcome")}};
        return Reply{
            {Challenge407("Proxy-Authenticate: Digest realm=\"proxy realm\", "
                          "nonce=\"n0nce\", qop=\"auth,auth-int\", opaque=\"op\"\r\n")}};
    };
    SendRequest();
    ASSERT_TRUE(m_Channel.sink.WaitForDeliveries(1));
    EXPECT_EQ("welcome", m_Channel.sink.Deliveries()[0].body);
    std::string scheme;
    std::map<std::string, authtest::Param> p =
        authtest::ParamsOf(Credentials(m_pProxy->Requests().at(1)), scheme);
    EXPECT_EQ("op", p["opaque"].value);
    // From the offered auth and auth-int the channel takes auth, and it returns the opaque value
    // unchanged.
    EXPECT_EQ("auth", p["qop"].value);
}

// The plain channel reports the new connection, and its user sends the request again.
TEST_F(HttpAuthorization, AChallengeOnAClosedConnectionIsAnsweredOnANewOne) {
    m_Handler = [](const Request& aRequest) {
        if (Credentials(aRequest) == kBasicAliceS3cret)
            return Reply{{TinyHttpServer::WithLength(200, "OK", "welcome")}};
        Reply reply{
            {Challenge407("Proxy-Authenticate: Basic realm=\"r\"\r\nConnection: close\r\n")}};
        // The header announces the close and this flag makes the server carry it out, so the
        // answer cannot use the old connection.
        reply.close = true;
        return reply;
    };
    SendRequest();
    ASSERT_TRUE(m_Channel.sink.WaitForDeliveries(1));
    EXPECT_EQ("welcome", m_Channel.sink.Deliveries()[0].body);
    EXPECT_EQ(2u, m_pProxy->Connections());
    // The user is told of both connections but of no disconnect, since the loss of the first is
    // part of answering the challenge.
    EXPECT_EQ((std::vector<int>{RT_OK, RT_OK}), m_Channel.sink.Connects());
    EXPECT_TRUE(m_Channel.sink.Disconnects().empty());
    // Connections are numbered from 0, so 1 is the second one.
    EXPECT_EQ(1u, m_pProxy->Requests().at(1).connection);
}

TEST_F(HttpAuthorization, RefusedCredentialsAreReplacedThreeTimesThenTheChannelGivesUp) {
    m_Handler = [](const Request&) {
        return Reply{{Challenge407("Proxy-Authenticate: Basic realm=\"r\"\r\n")}};
    };
    LogCapture log;
    SendRequest("x=1", "POST");
    ASSERT_TRUE(m_Channel.sink.WaitForDisconnects(1));
    EXPECT_EQ(std::vector<int>{10001}, m_Channel.sink.Disconnects());
    EXPECT_TRUE(m_Channel.sink.Deliveries().empty());
    std::vector<Request> requests = m_pProxy->Requests();
    // Five requests: one without credentials, one with the first set, and three with replacements.
    // The refusal of the fifth ends the exchange.
    ASSERT_EQ(5u, requests.size());
    EXPECT_EQ("", Credentials(requests[0]));
    for (size_t i = 1; i < requests.size(); ++i) {
        EXPECT_EQ(kBasicAliceS3cret, Credentials(requests[i])) << i;
        // The body goes out again, unchanged, with every attempt.
        EXPECT_EQ("x=1", requests[i].bytes.substr(requests[i].bytes.size() - 3)) << i;
    }
    EXPECT_TRUE(log.InfoHas("CRtChannelHttpClient::ProcessAuthorization, exceed auth times.") ||
                log.ErrorHas("CRtChannelHttpClient::ProcessAuthorization, exceed auth times."));
}

TEST_F(HttpAuthorization, AfterAServerFailureTheNextRefusalGivesUpAtOnce) {
    // Shared because std::function copies its callable, and atomic because the count is changed on
    // the server's side while the test runs.
    auto served = std::make_shared<std::atomic<int>>(0);
    m_Handler = [served](const Request&) {
        // The value before the increment is tested, so only the first request gets the 503 and
        // later ones get the challenge.
        if ((*served)++ == 0)
            return Reply{{TinyHttpServer::WithLength(503, "Service Unavailable", "busy")}};
        return Reply{{Challenge407("Proxy-Authenticate: Basic realm=\"r\"\r\n")}};
    };
    // The user asks again once it has the failure.
    m_Channel.sink.onReceive = [](CRtMessageBlock&, IRtTransport* aChannel) {
        // The request is repeated on the same channel, so whatever the channel remembers about
        // authorization carries over from the 503.
        httptest::TaskChannel::SendOn(aChannel, std::string());
    };
    SendRequest();
    ASSERT_TRUE(m_Channel.sink.WaitForDisconnects(1));
    EXPECT_EQ(std::vector<int>{10001}, m_Channel.sink.Disconnects());
    ASSERT_EQ(1u, m_Channel.sink.Deliveries().size());
    EXPECT_EQ(503, m_Channel.sink.Deliveries()[0].status);
    // One set of credentials, refused, and no replacement.
    std::vector<Request> requests = m_pProxy->Requests();
    // The first request gets the 503, the second gets the challenge, and the third carries
    // credentials that are refused. The test above went on to five requests; here the channel
    // stops after the first refusal.
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ(kBasicAliceS3cret, Credentials(requests[2]));
}

TEST_F(HttpAuthorization, TheFirstChallengeOfAKnownSchemeIsTaken) {
    m_Handler = [](const Request& aRequest) {
        if (authtest::DigestAccepted(aRequest.bytes, "Proxy-Authorization", kUser, "d", kPassword,
                                     "n"))
            return Reply{{TinyHttpServer::WithLength(200, "OK", "welcome")}};
        // Negotiate is passed over because there is no authenticator for it. Digest is then taken
        // because it stands before Basic, so the order of the header lines decides.
        return Reply{
            {Challenge407("Proxy-Authenticate: Negotiate abc\r\n"
                          "Proxy-Authenticate: Digest realm=\"d\", nonce=\"n\"\r\n"
                          "Proxy-Authenticate: Basic realm=\"b\"\r\n")}};
    };
    SendRequest();
    ASSERT_TRUE(m_Channel.sink.WaitForDeliveries(1));
    EXPECT_EQ(0u, Credentials(m_pProxy->Requests().at(1)).find("Digest "));
}

TEST_F(HttpAuthorization, ChallengesThatCannotBeAnsweredEndTheRequest) {
    struct Case {
        const char* name;
        std::string challenges;
        bool upperLayerProxy;  // the upper layer's pair is for this proxy
        int reason;
        // Part of the expected line. The first row shows that several challenges are joined with a
        // question mark before they are logged.
        const char* logged;
    } cases[] = {
        {"unknown schemes", "Proxy-Authenticate: Negotiate abc\r\nProxy-Authenticate: NTLM\r\n",
         true, 10011, "unknown strChallengeAll=Negotiate abc?NTLM"},
        {"no challenge", "", true, 10011, "unknown strChallengeAll="},
        // The pair was given for the upper layer's proxy, not for this one.
        {"nobody to ask", "Proxy-Authenticate: Basic realm=\"r\"\r\n", false, 20008,
         "user canneled the dialog."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda captures this copy by value, so the handler does not depend on the loop's
        // variable.
        std::string challenges = c.challenges;
        m_Handler = [challenges](const Request&) { return Reply{{Challenge407(challenges)}}; };
        // The setting is not restored within the loop, so a row with false has to come after those
        // that need the upper layer's proxy.
        if (!c.upperLayerProxy) CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttp("");
        // Each row ends with a disconnect, so each gets its own channel and sink, and the counts
        // start from zero.
        httptest::TaskChannel channel;
        ASSERT_EQ(RT_OK, channel.CreateWithProxy("http://127.0.0.1:9/", m_pProxy->Port()));
        LogCapture log;
        ASSERT_EQ(RT_OK, channel.OpenAndSend());
        ASSERT_TRUE(channel.sink.WaitForDisconnects(1));
        EXPECT_EQ(std::vector<int>{c.reason}, channel.sink.Disconnects());
        EXPECT_TRUE(channel.sink.Deliveries().empty());
        EXPECT_TRUE(log.ErrorHas(c.logged) || log.InfoHas(c.logged)) << log.Error();
    }
}

TEST_F(HttpAuthorization, PasswordsAndCredentialValuesNeverReachTheLog) {
    m_Handler = [](const Request& aRequest) {
        if (Credentials(aRequest) == kBasicAliceS3cret)
            return Reply{{TinyHttpServer::WithLength(200, "OK", "welcome")}};
        return Reply{{Challenge407("Proxy-Authenticate: Basic realm=\"r\"\r\n")}};
    };
    // Created before the request goes out, so that the challenge, the answer and the delivery are
    // all covered.
    LogCapture log;
    SendRequest();
    ASSERT_TRUE(m_Channel.sink.WaitForDeliveries(1));
    std::string all = log.Info() + log.Error();
    EXPECT_EQ(std::string::npos, all.find(kPassword));
    // The encoded form is searched for as well, because Base64 is readable to anyone who has the
    // log. It is given without the scheme word, so it would be found in whatever text surrounds
    // it.
    EXPECT_EQ(std::string::npos, all.find("YWxpY2U6czNjcmV0"));
}

}  // namespace

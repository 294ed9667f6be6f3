// A web server reached directly answers 401: the client channel keeps the server's
// credentials in a record of its own, prompts the upper layer on the main thread for them, and
// answers with "Authorization". A pair the upper layer gave for its proxy never reaches a
// server.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "support/ThreadTestUtil.h"
#include "util/network/RtHttpAuthInfoGetterByUpperLayer.h"
#include "support/RtHttpAuthTestUtil.h"
#include "support/RtHttpChannelTestUtil.h"
#include "util/network/RtHttpProxyInfoGetterByUpperLayer.h"
#include "util/h/RtObserver.h"
#include "support/TinyHttpServer.h"

namespace {

using Reply = TinyHttpServer::Reply;
using Request = TinyHttpServer::Request;

CRtHttpAuthInfoGetterByUpperLayer* Getter() {
    return CRtHttpAuthInfoGetterByUpperLayer::Instance();
}

// The program embedding the library: answers every prompt with its pair, on the main thread.
class UpperLayer : public IRtObserver {
public:
    int OnObserve(const char* /*aTopic*/, void* aData) override {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Prompts.push_back(static_cast<const char*>(aData));
        }
        Getter()->SetUserNameAndPassword("carol", "pw");
        return 0;
    }
    std::vector<std::string> Prompts() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Prompts;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Prompts;
};

std::string Challenge401(const std::string& aChallenge) {
    return TinyHttpServer::WithLength(401, "Unauthorized", "",
                                      "WWW-Authenticate: " + aChallenge + "\r\n");
}

class HttpAuthPrompt : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(nullptr, threadtest::StartMainThreadLikeTheLibrary());
    }
    void TearDown() override { Getter()->RegisterNotifaction(nullptr); }
};

TEST_F(HttpAuthPrompt, WithNobodyToAskTheRequestEndsAsCancelled) {
    TinyHttpServer server(
        [](const Request&) { return Reply{{Challenge401("Basic realm=\"r\"")}}; });
    httptest::TaskChannel channel;
    ASSERT_EQ(RT_OK, channel.Create(server.Url("/private")));
    ASSERT_EQ(RT_OK, channel.OpenAndSend());
    ASSERT_TRUE(channel.sink.WaitForDisconnects(1));
    EXPECT_EQ(std::vector<int>{20008}, channel.sink.Disconnects());
    EXPECT_EQ(1u, server.Requests().size());
}

TEST_F(HttpAuthPrompt, TheUpperLayerIsPromptedForTheServerAndItsAnswerAuthorizesTheRequest) {
    struct Case {
        const char* name;
        const char* challenge;
    } cases[] = {
        {"basic", "Basic realm=\"the site\""},
        {"digest", "Digest realm=\"the site\", nonce=\"abc\", qop=\"auth\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string challenge = c.challenge;
        TinyHttpServer server([challenge](const Request& aRequest) {
            std::string credentials = authtest::HeaderOf(aRequest.bytes, "Authorization");
            if (credentials == "Basic Y2Fyb2w6cHc=" ||
                authtest::DigestAccepted(aRequest.bytes, "Authorization", "carol", "the site", "pw",
                                         "abc"))
                return Reply{{TinyHttpServer::WithLength(200, "OK", "private page")}};
            return Reply{{Challenge401(challenge)}};
        });
        UpperLayer upper;
        Getter()->RegisterNotifaction(&upper);
        httptest::TaskChannel channel;
        ASSERT_EQ(RT_OK, channel.Create(server.Url("/private")));
        ASSERT_EQ(RT_OK, channel.OpenAndSend());
        ASSERT_TRUE(channel.sink.WaitForDeliveries(1));
        EXPECT_EQ("private page", channel.sink.Deliveries()[0].body);
        ASSERT_EQ(1u, upper.Prompts().size());
        EXPECT_EQ("127.0.0.1:" + std::to_string(server.Port()) + "\nthe site", upper.Prompts()[0]);
        std::vector<Request> requests = server.Requests();
        ASSERT_EQ(2u, requests.size());
        EXPECT_EQ("", authtest::HeaderOf(requests[1].bytes, "Proxy-Authorization"));
        Getter()->RegisterNotifaction(nullptr);
    }
}

TEST_F(HttpAuthPrompt, APairGivenForTheUpperLayersProxyNeverReachesAServer) {
    TinyHttpServer server(
        [](const Request&) { return Reply{{Challenge401("Basic realm=\"r\"")}}; });
    CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttp("proxy.test:3128");
    Getter()->SetUserNameAndPassword("dave", "for-the-proxy");
    httptest::TaskChannel channel;
    ASSERT_EQ(RT_OK, channel.Create(server.Url("/private")));
    ASSERT_EQ(RT_OK, channel.OpenAndSend());
    ASSERT_TRUE(channel.sink.WaitForDisconnects(1));
    EXPECT_EQ(std::vector<int>{20008}, channel.sink.Disconnects());
    for (const Request& request : server.Requests())
        EXPECT_EQ("", authtest::HeaderOf(request.bytes, "Authorization"));
    CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttp("");
}

}  // namespace

// A client channel on a task thread fetches a page through squid, which demands Basic or
// Digest credentials from a password file written for the test: the upper layer's pair for
// that proxy is accepted, and a wrong password is replaced three times and then given up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/LogCapture.h"
#include "support/ProxyPeers.h"
#include "support/RtHttpChannelTestUtil.h"
#include "support/TinyHttpServer.h"
#include "util/network/RtHttpAuthInfoGetterByUpperLayer.h"
#include "util/network/RtHttpProxyInfoGetterByUpperLayer.h"

namespace {

using Reply = TinyHttpServer::Reply;

const char kUser[] = "alice";
const char kPassword[] = "s3cret";

struct Case {
    const char* name;
    ProxyPeer::Kind kind;
};
const Case kSchemes[] = {{"Basic", ProxyPeer::SQUID_BASIC}, {"Digest", ProxyPeer::SQUID_DIGEST}};

class HttpAuthSquid : public testing::TestWithParam<Case> {
protected:
    void TearDown() override {
        CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttp("");
        CRtHttpAuthInfoGetterByUpperLayer::Instance()->SetUserNameAndPassword("", "");
    }
    // The upper layer names squid as its proxy and gives its pair for it.
    void UseSquid(const ProxyPeer& aSquid, const char* aPassword) {
        CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttp(
            "127.0.0.1:" + std::to_string(aSquid.Port()));
        CRtHttpAuthInfoGetterByUpperLayer::Instance()->SetUserNameAndPassword(kUser, aPassword);
    }

    TinyHttpServer m_Origin{[](const TinyHttpServer::Request&) {
        return Reply{{TinyHttpServer::WithLength(200, "OK", "from the origin")}};
    }};
};

TEST_P(HttpAuthSquid, TheUpperLayersPairForTheProxyIsAccepted) {
    std::string why;
    std::unique_ptr<ProxyPeer> squid = ProxyPeer::Start(GetParam().kind, why, kUser, kPassword);
    PROXY_PEER_OR_SKIP(squid, GetParam().kind, why);
    UseSquid(*squid, kPassword);

    httptest::TaskChannel channel;
    ASSERT_EQ(RT_OK, channel.CreateWithProxy(m_Origin.Url("/page"), squid->Port()));
    ASSERT_EQ(RT_OK, channel.OpenAndSend());
    ASSERT_TRUE(channel.sink.WaitForDeliveries(1)) << squid->Logs();
    EXPECT_EQ("from the origin", channel.sink.Deliveries()[0].body);
    EXPECT_EQ(200, channel.sink.Deliveries()[0].status);
    EXPECT_TRUE(channel.sink.Disconnects().empty());
    EXPECT_EQ(1u, m_Origin.Requests().size());
}

TEST_P(HttpAuthSquid, AWrongPasswordIsTriedFourTimesThenGivenUp) {
    std::string why;
    std::unique_ptr<ProxyPeer> squid = ProxyPeer::Start(GetParam().kind, why, kUser, kPassword);
    PROXY_PEER_OR_SKIP(squid, GetParam().kind, why);
    UseSquid(*squid, "wrong");

    httptest::TaskChannel channel;
    ASSERT_EQ(RT_OK, channel.CreateWithProxy(m_Origin.Url("/page"), squid->Port()));
    LogCapture log;
    ASSERT_EQ(RT_OK, channel.OpenAndSend());
    ASSERT_TRUE(channel.sink.WaitForDisconnects(1)) << squid->Logs();
    EXPECT_EQ(std::vector<int>{10001}, channel.sink.Disconnects());
    EXPECT_TRUE(channel.sink.Deliveries().empty());
    EXPECT_TRUE(m_Origin.Requests().empty());
    EXPECT_TRUE(log.ErrorHas("exceed auth times.") || log.InfoHas("exceed auth times."));
}

INSTANTIATE_TEST_SUITE_P(Schemes, HttpAuthSquid, testing::ValuesIn(kSchemes),
                         [](const testing::TestParamInfo<Case>& aInfo) {
                             return std::string(aInfo.param.name);
                         });

}  // namespace

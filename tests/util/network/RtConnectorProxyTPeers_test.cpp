// Length-packaged TCP through real proxies on 127.0.0.1 to a length-packaged echo server:
// HTTP CONNECT through squid with Basic and with Digest credentials from the upper layer,
// SOCKS 4 and SOCKS 5 through danted, and SOCKS 5 through microsocks. Messages come back
// whole, and the tunnel's transport names the echo server, not the proxy, as its peer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/ProxyPeers.h"
#include "support/RtConnectorProxyTestUtil.h"
#include "util/network/RtHttpAuthInfoGetterByUpperLayer.h"
#include "util/network/RtHttpProxyInfoGetterByUpperLayer.h"

namespace {

using proxytest::ConnectSink;
using proxytest::EchoServer;
using threadtest::WaitUntil;

const char kUser[] = "alice";
const char kPassword[] = "s3cret";

struct Case {
    const char* name;
    ProxyPeer::Kind kind;
    CRtHttpProxyInfo::PROXY_TYPE type;
};
const Case kProxies[] = {
    {"SquidBasic", ProxyPeer::SQUID_BASIC, CRtHttpProxyInfo::PROXY_TYPE_HTTP},
    {"SquidDigest", ProxyPeer::SQUID_DIGEST, CRtHttpProxyInfo::PROXY_TYPE_HTTP},
    {"DanteSocks4", ProxyPeer::DANTE, CRtHttpProxyInfo::PROXY_TYPE_SOCKS4},
    {"DanteSocks5", ProxyPeer::DANTE, CRtHttpProxyInfo::PROXY_TYPE_SOCKS5},
    {"MicrosocksSocks5", ProxyPeer::MICROSOCKS, CRtHttpProxyInfo::PROXY_TYPE_SOCKS5},
};

// HTTP proxies come from the upper layer, with its pair; SOCKS proxies, which it cannot name,
// from a source of the test's own.
class ConnectorProxyPeers : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        m_pPeer = ProxyPeer::Start(GetParam().kind, m_strWhy, kUser, kPassword);
        if (!m_pPeer) return;
        std::string at = proxytest::Loopback(m_pPeer->Port());
        // Before the texts are set: a restart of the upper layer's source forgets them.
        proxytest::RestartSources();
        if (GetParam().type == CRtHttpProxyInfo::PROXY_TYPE_HTTP) {
            CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttp(at);
            CRtHttpAuthInfoGetterByUpperLayer::Instance()->SetUserNameAndPassword(kUser, kPassword);
        } else {
            m_Source.proxies = {{at, GetParam().type}};
        }
    }
    void TearDown() override {
        nettest::OnNetwork([this] {
            m_Sink.Drop();
            m_Connector = nullptr;
        });
        CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttp("");
        CRtHttpAuthInfoGetterByUpperLayer::Instance()->SetUserNameAndPassword("", "");
    }

    std::string m_strWhy;
    std::unique_ptr<ProxyPeer> m_pPeer;
    proxytest::TestProxySource m_Source;
    proxytest::SourceScope m_Scope{m_Source};
    EchoServer m_Echo;
    ConnectSink m_Sink;
    CRtAutoPtr<IRtConnector> m_Connector;
};

TEST_P(ConnectorProxyPeers, MessagesReachTheEchoServerThroughTheProxyAndComeBackWhole) {
    PROXY_PEER_OR_SKIP(m_pPeer, GetParam().kind, m_strWhy);
    ASSERT_EQ(RT_OK, m_Echo.listening);
    m_Connector = proxytest::StartConnect(
        RT_CONNECTION_TYPE_LENGTH_PACKAGE | RT_CONNECTION_TYPE_TCP_WITH_PROXY,
        CRtInetAddr("127.0.0.1", m_Echo.port), m_Sink);
    ASSERT_TRUE(WaitUntil([this] { return m_Sink.indications > 0; })) << m_pPeer->Logs();
    ASSERT_EQ(0, m_Sink.Reason()) << m_pPeer->Logs();

    const std::vector<std::string> messages = {"one", std::string(70000, 'x'), "three"};
    nettest::OnNetwork([&] {
        for (const std::string& m : messages) EXPECT_EQ(RT_OK, m_Sink.Send(m));
    });
    ASSERT_TRUE(WaitUntil([&] { return m_Sink.Messages().size() == messages.size(); }));
    EXPECT_EQ(messages, m_Sink.Messages());
    EXPECT_EQ(1, m_Echo.accepted);
}

TEST_P(ConnectorProxyPeers, TheTunnelNamesTheTargetAsItsPeer) {
    PROXY_PEER_OR_SKIP(m_pPeer, GetParam().kind, m_strWhy);
    ASSERT_EQ(RT_OK, m_Echo.listening);
    m_Connector = proxytest::StartConnect(RT_CONNECTION_TYPE_TCP_WITH_PROXY,
                                          CRtInetAddr("127.0.0.1", m_Echo.port), m_Sink);
    ASSERT_TRUE(WaitUntil([this] { return m_Sink.indications > 0; })) << m_pPeer->Logs();
    ASSERT_EQ(0, m_Sink.Reason()) << m_pPeer->Logs();
    CRtInetAddr peer;
    nettest::OnNetwork([&] { m_Sink.transport->GetOption(RT_OPT_TRANSPORT_PEER_ADDR, &peer); });
    EXPECT_EQ("127.0.0.1", peer.GetIpDisplayName());
    EXPECT_EQ(m_Echo.port, peer.GetPort());
    EXPECT_NE(m_pPeer->Port(), peer.GetPort());
    ASSERT_TRUE(WaitUntil([this] { return m_Echo.accepted == 1; }))
        << "accepted " << m_Echo.accepted << "\n"
        << m_pPeer->Logs();
}

INSTANTIATE_TEST_SUITE_P(Proxies, ConnectorProxyPeers, testing::ValuesIn(kProxies),
                         [](const testing::TestParamInfo<Case>& aInfo) {
                             return std::string(aInfo.param.name);
                         });

}  // namespace

// TCP through a proxy (type word 0x8000) against scripted proxies on 127.0.0.1: the SOCKS 4
// and SOCKS 5 requests byte for byte, HTTP CONNECT, the tunnel's transport naming the target,
// bytes behind the proxy's reply kept as the tunnel's first data, targets given by name, the
// failure reasons of refusing, silent and dead proxies, and the proxy manager's answers.
#include <gtest/gtest.h>
#include <poll.h>

#include <string>

#include "support/FakeResolver.h"
#include "support/LogCapture.h"
#include "support/NetworkHold.h"
#include "support/RtConnectorProxyTestUtil.h"
#include "util/framework/RtInetAddr.h"
#include "util/network/RtHttpProxyInfo.h"

namespace {

using proxytest::ConnectSink;
using proxytest::ReadExactly;
using proxytest::ReadHead;
using proxytest::ScriptedPeer;
using proxytest::SourceScope;
using proxytest::TestProxySource;
using proxytest::WriteAll;
using threadtest::WaitUntil;

const CRtHttpProxyInfo::PROXY_TYPE kSocks4 = CRtHttpProxyInfo::PROXY_TYPE_SOCKS4;
const CRtHttpProxyInfo::PROXY_TYPE kSocks5 = CRtHttpProxyInfo::PROXY_TYPE_SOCKS5;
const CRtHttpProxyInfo::PROXY_TYPE kHttp = CRtHttpProxyInfo::PROXY_TYPE_HTTP;

// The target stands behind the scripted proxy, which answers for it by echoing.
const unsigned short kTargetPort = 4321;  // 0x10E1
const std::string kTargetPortBytes("\x10\xE1", 2);
const std::string kLoopbackBytes("\x7F\x00\x00\x01", 4);

std::string Bytes(std::initializer_list<int> aBytes) {
    std::string text;
    for (int b : aBytes) text += static_cast<char>(b);
    return text;
}

// A SOCKS 4 proxy that answers aReply and then echoes.
ScriptedPeer::Script Socks4(const std::string& aReply) {
    return [aReply](int aFd, ScriptedPeer& aPeer) {
        aPeer.Note(ReadExactly(aFd, 12));
        WriteAll(aFd, aReply);
        proxytest::EchoUntilClose(aFd);
    };
}

// A SOCKS 5 proxy: method reply, then after the request each piece of aReplies in its own
// write, then echo. A piece goes out only once the client has had time to give up on the one
// before: when it has closed, or after a second.
ScriptedPeer::Script Socks5(const std::string& aMethodReply, std::vector<std::string> aReplies) {
    return [aMethodReply, aReplies](int aFd, ScriptedPeer& aPeer) {
        aPeer.Note(ReadExactly(aFd, 3));
        WriteAll(aFd, aMethodReply);
        if (aMethodReply != Bytes({5, 0})) return;
        aPeer.Note(ReadExactly(aFd, 10));
        for (size_t i = 0; i < aReplies.size(); ++i) {
            if (i > 0) {
                pollfd closed = {aFd, POLLIN, 0};
                poll(&closed, 1, 1000);
            }
            WriteAll(aFd, aReplies[i]);
        }
        proxytest::EchoUntilClose(aFd);
    };
}

const std::string kSocks5Granted = Bytes({5, 0, 0, 1, 127, 0, 0, 1, 0x04, 0x38});

// An HTTP proxy that notes each request head and answers it with the next of aAnswers; after
// the last it echoes what the client sends.
ScriptedPeer::Script Http(std::vector<std::string> aAnswers) {
    return [aAnswers](int aFd, ScriptedPeer& aPeer) {
        std::string rest;
        for (const std::string& answer : aAnswers) {
            std::string head = ReadHead(aFd, rest);
            if (head.empty()) return;
            aPeer.Note(head);
            WriteAll(aFd, answer);
        }
        proxytest::EchoUntilClose(aFd, rest);
    };
}

const char kHttp200[] = "HTTP/1.1 200 Connection established\r\n\r\n";

bool Logged(const LogCapture& aLog, const std::string& aText) {
    return aLog.ErrorHas(aText) || aLog.InfoHas(aText);
}

class ConnectorProxy : public testing::Test {
protected:
    ConnectorProxy() : m_Scope(m_Source) {}
    ~ConnectorProxy() override { TearDownTunnel(); }

    // Ends the attempt and its tunnel, for the next case.
    void TearDownTunnel() {
        nettest::OnNetwork([this] {
            m_Sink.Drop();
            m_Sink.Reset();
            m_Connector = nullptr;
        });
    }

    void UseProxy(unsigned short aPort, CRtHttpProxyInfo::PROXY_TYPE aType) {
        m_Source.proxies.push_back({proxytest::Loopback(aPort), aType});
    }
    // Connects to the target through the source's proxies and waits for the outcome.
    int ConnectThrough(const CRtInetAddr& aTarget, long aTimeoutMs = 10000) {
        m_Connector =
            proxytest::StartConnect(RT_CONNECTION_TYPE_TCP_WITH_PROXY, aTarget, m_Sink, aTimeoutMs);
        EXPECT_TRUE(WaitUntil([this] { return m_Sink.indications > 0; }));
        return m_Sink.Reason();
    }
    int ConnectThrough() { return ConnectThrough(CRtInetAddr("127.0.0.1", kTargetPort)); }
    // Sends through the tunnel and waits for the echo.
    std::string RoundTrip(const std::string& aText) {
        size_t before = m_Sink.Joined().size();
        nettest::OnNetwork([&] { m_Sink.Send(aText); });
        WaitUntil([&] { return m_Sink.Joined().size() >= before + aText.size(); });
        return m_Sink.Joined().substr(before);
    }
    static unsigned short CurrentChoicePort() {
        CRtHttpProxyInfo* record = nullptr;
        SourceScope::Manager()->GetProxyInfo("", 0, record);
        if (!record) return 0;
        unsigned short port = record->GetPort();
        record->ReleaseReference();
        return port;
    }
    CRtInetAddr PeerOfTunnel() {
        CRtInetAddr peer;
        nettest::OnNetwork([&] { m_Sink.transport->GetOption(RT_OPT_TRANSPORT_PEER_ADDR, &peer); });
        return peer;
    }

    TestProxySource m_Source;
    SourceScope m_Scope;
    ConnectSink m_Sink;
    CRtAutoPtr<IRtConnector> m_Connector;
};

TEST_F(ConnectorProxy, Socks4SendsItsTwelveBytesAndTheTunnelNamesTheTarget) {
    ScriptedPeer proxy(Socks4(Bytes({0, 90, 0, 0, 0, 0, 0, 0})));
    UseProxy(proxy.Port(), kSocks4);
    ASSERT_EQ(0, ConnectThrough());
    ASSERT_EQ(1u, proxy.Notes().size());
    EXPECT_EQ(Bytes({4, 1}) + kTargetPortBytes + kLoopbackBytes + std::string("usr\0", 4),
              proxy.Notes()[0]);
    EXPECT_EQ("through the tunnel", RoundTrip("through the tunnel"));
    CRtInetAddr peer = PeerOfTunnel();
    EXPECT_EQ("127.0.0.1", peer.GetIpDisplayName());
    EXPECT_EQ(kTargetPort, peer.GetPort());
}

TEST_F(ConnectorProxy, Socks5SelectsNoAuthenticationThenSendsItsTenByteRequest) {
    ScriptedPeer proxy(Socks5(Bytes({5, 0}), {kSocks5Granted}));
    UseProxy(proxy.Port(), kSocks5);
    ASSERT_EQ(0, ConnectThrough());
    ASSERT_EQ(2u, proxy.Notes().size());
    EXPECT_EQ(Bytes({5, 1, 0}), proxy.Notes()[0]);
    EXPECT_EQ(Bytes({5, 1, 0, 1}) + kLoopbackBytes + kTargetPortBytes, proxy.Notes()[1]);
    EXPECT_EQ("five", RoundTrip("five"));
    EXPECT_EQ(kTargetPort, PeerOfTunnel().GetPort());
}

TEST_F(ConnectorProxy, HttpConnectAsksForTheTargetAndHandsOverTheSocket) {
    ScriptedPeer proxy(Http({kHttp200}));
    UseProxy(proxy.Port(), kHttp);
    ASSERT_EQ(0, ConnectThrough());
    ASSERT_EQ(1u, proxy.Notes().size());
    std::string head = proxy.Notes()[0];
    EXPECT_EQ(0u, head.find("CONNECT 127.0.0.1:4321 HTTP/1.1\r\n")) << head;
    EXPECT_NE(std::string::npos, head.find("\r\nProxy-Connection: keep-alive\r\n")) << head;
    EXPECT_EQ(std::string::npos, head.find("Content-Length")) << head;
    EXPECT_EQ("over CONNECT", RoundTrip("over CONNECT"));
    EXPECT_EQ(kTargetPort, PeerOfTunnel().GetPort());
}

TEST_F(ConnectorProxy, Port443IsAskedForWithItsPortWritten) {
    ScriptedPeer proxy(Http({kHttp200}));
    UseProxy(proxy.Port(), kHttp);
    ASSERT_EQ(0, ConnectThrough(CRtInetAddr("127.0.0.1", 443)));
    EXPECT_EQ(0u, proxy.Notes().at(0).find("CONNECT 127.0.0.1:443 HTTP/1.1\r\n"));
}

// What the far end says first arrives behind the proxy's reply; it must not be lost.
TEST_F(ConnectorProxy, BytesBehindTheProxysReplyAreTheTunnelsFirstData) {
    struct Case {
        const char* name;
        CRtHttpProxyInfo::PROXY_TYPE type;
        ScriptedPeer::Script script;
    } cases[] = {
        {"socks4", kSocks4, Socks4(Bytes({0, 90, 0, 0, 0, 0, 0, 0}) + "hello")},
        {"socks5", kSocks5, Socks5(Bytes({5, 0}), {kSocks5Granted + "hello"})},
        {"http", kHttp, Http({std::string(kHttp200) + "hello"})},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDownTunnel();
        ScriptedPeer proxy(c.script);
        m_Source.proxies = {{proxytest::Loopback(proxy.Port()), c.type}};
        proxytest::RestartSources();
        ASSERT_EQ(0, ConnectThrough());
        ASSERT_TRUE(WaitUntil([this] { return !m_Sink.Messages().empty(); }));
        EXPECT_EQ("hello", m_Sink.Messages()[0]);
        EXPECT_EQ("and then", RoundTrip("and then"));
    }
}

TEST_F(ConnectorProxy, ATargetGivenByNameIsResolvedForSocksAndNamedForHttp) {
    FakeResolver resolver;
    resolver.Add("socks-end.test", {{"10.1.2.3"}, {}});
    ScriptedPeer socks(Socks4(Bytes({0, 90, 0, 0, 0, 0, 0, 0})));
    UseProxy(socks.Port(), kSocks4);
    ASSERT_EQ(0, ConnectThrough(CRtInetAddr("socks-end.test", kTargetPort)));
    EXPECT_EQ(Bytes({10, 1, 2, 3}), socks.Notes().at(0).substr(4, 4));
    EXPECT_EQ("10.1.2.3", CRtInetAddr::IpAddr4BytesToString(PeerOfTunnel().GetIpAddrIn4Bytes()));

    TearDownTunnel();
    ScriptedPeer http(Http({kHttp200}));
    m_Source.proxies = {{proxytest::Loopback(http.Port()), kHttp}};
    proxytest::RestartSources();
    // The proxy resolves it.
    ASSERT_EQ(0, ConnectThrough(CRtInetAddr("http-end.test", kTargetPort)));
    EXPECT_EQ(0u, http.Notes().at(0).find("CONNECT http-end.test:4321 HTTP/1.1\r\n"))
        << http.Notes().at(0);
}

TEST_F(ConnectorProxy, ASocksTargetWhoseNameDoesNotResolveEndsWith20007) {
    FakeResolver resolver;
    ScriptedPeer socks(Socks5(Bytes({5, 0}), {kSocks5Granted}));
    UseProxy(socks.Port(), kSocks5);
    EXPECT_EQ(20007, ConnectThrough(CRtInetAddr("nowhere.test", kTargetPort)));
    EXPECT_EQ(0, socks.Connections());
}

TEST_F(ConnectorProxy, ARefusingSilentOrDeadProxyEndsWithItsReason) {
    struct Case {
        const char* name;
        CRtHttpProxyInfo::PROXY_TYPE type;
        ScriptedPeer::Script script;  // null: nothing listens
        int reason;
        const char* errorLine;
        bool choiceDropped;
    } cases[] = {
        {"socks5 refuses the method", kSocks5, Socks5(Bytes({5, 255}), {}), 20001,
         "fail1, len=2 buf[0]=5 buf[1]=255", true},
        {"socks5 refuses the connect", kSocks5,
         Socks5(Bytes({5, 0}), {Bytes({5, 5, 0, 1, 0, 0, 0, 0, 0, 0})}), 20001, "fail3", true},
        {"socks4 refuses", kSocks4, Socks4(Bytes({0, 91, 0, 0, 0, 0, 0, 0})), 20001, "fail2", true},
        {"socks4 short reply", kSocks4, Socks4(Bytes({0, 90, 0})), 20001, "fail2, len=3", true},
        {"socks5 reply split in two", kSocks5,
         Socks5(Bytes({5, 0}), {kSocks5Granted.substr(0, 4), kSocks5Granted.substr(4)}), 20001,
         "fail3, len=4", true},
        {"socks closes", kSocks5, [](int, ScriptedPeer&) {}, 20001, nullptr, true},
        {"http 502", kHttp, Http({"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 4\r\n\r\noops"}),
         20008, nullptr, false},
        {"http 403", kHttp, Http({"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n"}), 10001,
         nullptr, true},
        {"http closes", kHttp, [](int, ScriptedPeer&) {}, 20001, nullptr, true},
        // The tunnel is gone by the hand-over: not the proxy's fault. The network thread waits
        // until the answer and the close are both there, as they would be from a proxy that
        // closes at once behind a slow network.
        {"http tunnel closes at once", kHttp,
         [](int aFd, ScriptedPeer&) {
             std::string rest;
             ReadHead(aFd, rest);
             nettest::NetworkHold hold;
             WriteAll(aFd, kHttp200);
             shutdown(aFd, SHUT_WR);
         },
         20001, "transport isn't alive!", false},
        {"socks dead", kSocks5, nullptr, 20001, nullptr, true},
    };
    // Every peer lives to the end, so that no case gets the port of an earlier one: the manager
    // keeps what it learnt of a proxy by host and port, its kind included.
    std::vector<std::unique_ptr<ScriptedPeer>> peers;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDownTunnel();
        ScriptedPeer* proxy = nullptr;
        if (c.script) {
            peers.emplace_back(new ScriptedPeer(c.script));
            proxy = peers.back().get();
        }
        unsigned short port = proxy ? proxy->Port() : conntest::ClosedPort();
        // A second proxy to move on to: the manager's choice tells whether it moved.
        m_Source.proxies = {{proxytest::Loopback(port), c.type}, {"127.0.0.1:9", kHttp}};
        proxytest::RestartSources();
        ASSERT_EQ(port, CurrentChoicePort());
        LogCapture log;
        EXPECT_EQ(c.reason, ConnectThrough());
        EXPECT_EQ(nullptr, m_Sink.transport.Get());
        if (c.errorLine) {
            EXPECT_TRUE(Logged(log, c.errorLine)) << log.Error();
        }
        EXPECT_EQ(c.choiceDropped ? 9 : port, CurrentChoicePort());
    }
}

TEST_F(ConnectorProxy, ASilentProxyEndsWithTheCallersTimeOut) {
    ScriptedPeer proxy([](int aFd, ScriptedPeer& aPeer) {
        while (!aPeer.Stopping() && !proxytest::ReadSome(aFd).empty()) {
        }
    });
    UseProxy(proxy.Port(), kHttp);
    EXPECT_EQ(20006, ConnectThrough(CRtInetAddr("127.0.0.1", kTargetPort), 300));
}

TEST_F(ConnectorProxy, WithoutAProxyOrToldToGoDirectTheConnectFails) {
    LogCapture log;
    EXPECT_EQ(20005, ConnectThrough());
    EXPECT_TRUE(Logged(log,
                       "CRtConnectorProxyT::Connect, GetProxyInfo() none. addr=127.0.0.1 "
                       "port=4321"));

    TearDownTunnel();
    m_Source.proxies = {{"", kHttp}};
    proxytest::RestartSources();
    LogCapture direct;
    EXPECT_EQ(20005, ConnectThrough());
    EXPECT_TRUE(Logged(direct, "we don't support \"DIRECT\"!"));
}

TEST_F(ConnectorProxy, ImmediateFailuresWalkEveryProxyOnceThenGiveUp) {
    // An HTTP proxy cannot ask for a target whose name holds a blank: each fails at once.
    m_Source.proxies = {{"127.0.0.1:1", kHttp}, {"127.0.0.1:2", kHttp}};
    proxytest::RestartSources();
    int asked = m_Source.asked, resets = m_Source.resets;
    EXPECT_EQ(20005, ConnectThrough(CRtInetAddr("bad name", kTargetPort)));
    // Both were handed out, then the manager found its sources used up and started them again.
    EXPECT_EQ(3, m_Source.asked - asked);
    EXPECT_EQ(1, m_Source.resets - resets);
}

TEST_F(ConnectorProxy, ALateAnswerOfTheManagerStartsTheConnectOnTheNetworkThread) {
    ScriptedPeer proxy(Socks5(Bytes({5, 0}), {kSocks5Granted}));
    UseProxy(proxy.Port(), kSocks5);
    m_Source.later = true;
    m_Connector = proxytest::StartConnect(RT_CONNECTION_TYPE_TCP_WITH_PROXY,
                                          CRtInetAddr("127.0.0.1", kTargetPort), m_Sink);
    ASSERT_TRUE(WaitUntil([this] { return m_Source.asked > 0; }));
    EXPECT_EQ(0, proxy.Connections());
    EXPECT_EQ(0, m_Sink.indications);

    m_Source.later = false;
    // The source's answer comes on a thread of its own.
    std::thread([] { SourceScope::Manager()->OnObserve("any", nullptr); }).join();
    ASSERT_TRUE(WaitUntil([this] { return m_Sink.indications > 0; }));
    EXPECT_EQ(0, m_Sink.Reason());
    EXPECT_EQ("late", RoundTrip("late"));
}

// The manager tells only the observers it has when the answer comes: one told before the
// "later" is back must reach the connector all the same.
TEST_F(ConnectorProxy, AnAnswerToldBeforeTheLaterIsBackStillStartsTheConnect) {
    ScriptedPeer proxy(Socks5(Bytes({5, 0}), {kSocks5Granted}));
    UseProxy(proxy.Port(), kSocks5);
    m_Source.later = true;
    m_Source.answerInside = true;
    ASSERT_EQ(0, ConnectThrough());
    EXPECT_EQ(1, proxy.Connections());
    EXPECT_EQ("told early", RoundTrip("told early"));
}

TEST_F(ConnectorProxy, ALateAnswerWithoutAProxyEndsWith20009) {
    m_Source.later = true;
    m_Connector = proxytest::StartConnect(RT_CONNECTION_TYPE_TCP_WITH_PROXY,
                                          CRtInetAddr("127.0.0.1", kTargetPort), m_Sink);
    ASSERT_TRUE(WaitUntil([this] { return m_Source.asked > 0; }));
    m_Source.later = false;
    SourceScope::Manager()->OnObserve("any", nullptr);
    ASSERT_TRUE(WaitUntil([this] { return m_Sink.indications > 0; }));
    EXPECT_EQ(20009, m_Sink.Reason());
}

TEST_F(ConnectorProxy, ACancelledConnectStopsWaitingForTheManager) {
    m_Source.later = true;
    m_Connector = proxytest::StartConnect(RT_CONNECTION_TYPE_TCP_WITH_PROXY,
                                          CRtInetAddr("127.0.0.1", kTargetPort), m_Sink);
    ASSERT_TRUE(WaitUntil([this] { return m_Source.asked > 0; }));
    nettest::OnNetwork([this] { m_Connector->CancelConnect(); });
    int asked = m_Source.asked;
    SourceScope::Manager()->OnObserve("any", nullptr);
    // Lets a notification posted to the network thread run first.
    nettest::OnNetwork([] {});
    EXPECT_EQ(asked, m_Source.asked);
    EXPECT_EQ(0, m_Sink.indications);
}

}  // namespace

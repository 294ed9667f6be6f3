// Two providers in one process on 127.0.0.1, both living on the network thread: one listens,
// the other connects by candidate lists, and messages flow both ways through reliable TCP and
// reliable UDP; cancelled connects stay silent and refused ones answer once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Common/connmgr/CRtIMConnProvider.h"
#include "support/ConnectTestUtil.h"
#include "support/NetworkTestUtil.h"
#include "support/ProviderTestDoubles.h"
#include "support/TestHome.h"

using namespace nettest;
using conntest::ClosedPort;

namespace {

unsigned short FreePort(int aKind) {
    int fd = socket(AF_INET, aKind, 0);
    sockaddr_in sa = Loopback(0);
    bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    unsigned short port = PortOf(fd);
    close(fd);
    return port;
}

// Sinks and providers are touched only on the network thread; the test reads them there.
class ProviderPair : public testing::Test {
protected:
    void SetUp() override {
        OnNetwork([this] {
            listener.reset(new CRtIMConnProvider);
            connector.reset(new CRtIMConnProvider);
            listener->Register(EVENT_TYPE_COMMAND, &accepted);
            listener->Register(EVENT_TYPE_DATA, &acceptedData);
        });
    }
    void TearDown() override {
        OnNetwork([this] {
            accepted.conns.clear();
            acceptedData.conns.clear();
            connected.conns.clear();
            listener.reset();
            connector.reset();
        });
    }
    template <class T>
    T Read(const std::function<T()>& aRead) {
        T value{};
        OnNetwork([&] { value = aRead(); });
        return value;
    }
    size_t Count(const KeepingProviderSink& aSink) {
        return Read<size_t>([&] { return aSink.results.size(); });
    }
    bool WaitCount(const KeepingProviderSink& aSink, size_t aCount) {
        return WaitUntil([&] { return Count(aSink) >= aCount; });
    }
    static void Send(IConnection* aConn, const std::string& aText) {
        CRtMessageBlock block(static_cast<unsigned>(aText.size()), aText.data(), 0,
                              static_cast<unsigned>(aText.size()));
        aConn->SendData(block);
    }
    // A message each way between the two ends of one connection.
    void ExpectTwoWayTraffic(KeepingProviderSink& aServer, KeepingProviderSink& aClient) {
        OnNetwork([&] { Send(aClient.conns.back().Get(), "hello from the client"); });
        ASSERT_TRUE(
            WaitUntil([&] { return Read<size_t>([&] { return aServer.received.size(); }); }));
        OnNetwork([&] { Send(aServer.conns.back().Get(), "hello from the server"); });
        ASSERT_TRUE(
            WaitUntil([&] { return Read<size_t>([&] { return aClient.received.size(); }); }));
        OnNetwork([&] {
            EXPECT_EQ("hello from the client", aServer.received.back());
            EXPECT_EQ("hello from the server", aClient.received.back());
        });
    }
    unsigned short ListenTcp() {
        const unsigned short port = FreePort(SOCK_STREAM);
        RtResult rv = Read<RtResult>([&] {
            return listener->Listen(TransportAddress("127.0.0.1", port, NET_PROTOCOL_TCP));
        });
        EXPECT_EQ(RT_OK, rv);
        return port;
    }

    std::unique_ptr<CRtIMConnProvider> listener, connector;
    KeepingProviderSink accepted, acceptedData, connected;
    CRtTimeValue limit{3L, 0};
};

TEST_F(ProviderPair, ConnectPastADeadCandidateReachesTheListenerAndTrafficFlowsBothWays) {
    const unsigned short port = ListenTcp();
    TransportAddress addrs[] = {TransportAddress("127.0.0.1", ClosedPort(), NET_PROTOCOL_TCP),
                                TransportAddress("127.0.0.1", port, NET_PROTOCOL_TCP)};
    ASSERT_EQ(RT_OK, Read<RtResult>([&] {
                  return connector->Connect(&connected, 2, addrs, EVENT_TYPE_COMMAND, &limit, 1);
              }));
    ASSERT_TRUE(WaitCount(connected, 1));
    ASSERT_TRUE(WaitCount(accepted, 1));
    OnNetwork([&] {
        EXPECT_EQ(std::vector<int>{RT_OK}, connected.results);
        ASSERT_EQ(1u, connected.conns.size());
        TransportAddress peer;
        EXPECT_EQ(RT_OK, connected.conns[0]->GetOption(RT_OPT_TRANSPORT_PEER_ADDR, &peer));
        EXPECT_EQ(TransportAddress("127.0.0.1", port, NET_PROTOCOL_TCP), peer);
        EXPECT_TRUE(connector->IsLocalAddressSetted());
        TransportAddress listening;
        listener->GetListenAddress(1, listening);
        EXPECT_EQ(TransportAddress("127.0.0.1", port, NET_PROTOCOL_TCP), listening);
        EXPECT_TRUE(acceptedData.results.empty());
    });
    ExpectTwoWayTraffic(accepted, connected);
}

TEST_F(ProviderPair, KindOfTheConnectPicksTheSinkOnTheAcceptingSide) {
    const unsigned short port = ListenTcp();
    TransportAddress addr("127.0.0.1", port, NET_PROTOCOL_TCP);
    OnNetwork([&] { connector->Connect(&connected, 1, &addr, EVENT_TYPE_DATA, &limit, 0); });
    ASSERT_TRUE(WaitCount(acceptedData, 1));
    EXPECT_EQ(0u, Count(accepted));
    ExpectTwoWayTraffic(acceptedData, connected);
}

// Whether a socket that asks for address reuse can bind aAddress now.
bool ReusableNow(const TransportAddress& aAddress) {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in at = Loopback(aAddress.m_wPort);
    const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&at), sizeof(at)) == 0;
    close(probe);
    return bound;
}

// The shared-data peer listener takes the conference connection's own local address: peers
// reach it there, the connection goes on carrying its traffic, and no other socket can take
// the address while it listens.
TEST_F(ProviderPair, APeerListenerTakesTheOwnConnectionsLocalAddress) {
    const unsigned short port = ListenTcp();
    TransportAddress server("127.0.0.1", port, NET_PROTOCOL_TCP);
    // The kernel may give a connection a local port that another process's connection to
    // another peer also has; a socket that did not ask for reuse there keeps any listener
    // off, and the provider would fall back to other ports. Such a connection is left for
    // the next; on a machine busy with connections several in a row may be.
    TransportAddress local;
    for (size_t attempt = 1; attempt <= 20 && !local.m_wPort; ++attempt) {
        OnNetwork(
            [&] { connector->Connect(&connected, 1, &server, EVENT_TYPE_COMMAND, &limit, 0); });
        ASSERT_TRUE(WaitCount(connected, attempt));
        ASSERT_TRUE(WaitCount(accepted, attempt));
        OnNetwork([&] {
            ASSERT_EQ(attempt, connected.conns.size());
            EXPECT_EQ(RT_OK,
                      connected.conns.back()->GetOption(RT_OPT_TRANSPORT_LOCAL_ADDR, &local));
        });
        local.m_nType = NET_PROTOCOL_TCP;
        if (!ReusableNow(local)) local = TransportAddress();
    }
    ASSERT_NE(0, local.m_wPort);

    KeepingProviderSink peers, peerSide;
    OnNetwork([&] { connector->Register(EVENT_TYPE_SHARE, &peers); });
    ASSERT_EQ(RT_OK, Read<RtResult>([&] { return connector->Listen(local); }));
    TransportAddress listening;
    OnNetwork([&] { connector->GetListenAddress(1, listening); });
    EXPECT_EQ(local, listening) << "listening on " << listening.m_strHost.c_str() << ":"
                                << listening.m_wPort;
    EXPECT_FALSE(ReusableNow(local)) << "the listener holds the address";

    OnNetwork([&] { listener->ConnectData(&peerSide, 1, &local, EVENT_TYPE_SHARE); });
    ASSERT_TRUE(WaitCount(peers, 1));
    ExpectTwoWayTraffic(peers, peerSide);
    ExpectTwoWayTraffic(accepted, connected);
    OnNetwork([&] {
        connector->StopListen();
        connector->Register(EVENT_TYPE_SHARE, nullptr);
        peers.conns.clear();
        peerSide.conns.clear();
    });
}

TEST_F(ProviderPair, ReliableUdpCandidateGoesToTheDataSinkWithoutPreface) {
    const unsigned short port = FreePort(SOCK_DGRAM);
    TransportAddress addr("127.0.0.1", port, NET_PROTOCOL_RUDP);
    ASSERT_EQ(RT_OK, Read<RtResult>([&] { return listener->AddedListen(addr); }));
    OnNetwork([&] { connector->ConnectData(&connected, 1, &addr, EVENT_TYPE_DATA); });
    ASSERT_TRUE(WaitCount(connected, 1));
    ASSERT_TRUE(WaitCount(acceptedData, 1));
    OnNetwork([&] {
        EXPECT_EQ(std::vector<int>{RT_OK}, connected.results);
        EXPECT_FALSE(connector->IsLocalAddressSetted());
    });
    ExpectTwoWayTraffic(acceptedData, connected);
}

TEST_F(ProviderPair, EveryCandidateRefusedAnswersOnceWithAFailure) {
    TransportAddress addrs[] = {TransportAddress("127.0.0.1", ClosedPort(), NET_PROTOCOL_TCP),
                                TransportAddress("127.0.0.1", ClosedPort(), NET_PROTOCOL_UDP)};
    OnNetwork([&] { connector->Connect(&connected, 2, addrs, EVENT_TYPE_COMMAND, &limit, 1); });
    ASSERT_TRUE(WaitCount(connected, 1));
    usleep(300 * 1000);
    OnNetwork([&] {
        ASSERT_EQ(1u, connected.results.size());
        EXPECT_NE(RT_OK, connected.results[0]);
        EXPECT_TRUE(connected.conns.empty());
    });
}

TEST_F(ProviderPair, CancelledConnectsStaySilentAndOnlyTheSparedOneAnswers) {
    const unsigned short port = ListenTcp();
    const unsigned short other = ClosedPort();
    const struct {
        const char* host;
        unsigned short port;
        bool withAddress;
        int multiport;
        bool cancelled;
    } cases[] = {
        {"", 0, false, 0, true},
        {"127.0.0.1", port, true, 0, true},
        {"127.0.0.1", other, true, 0, false},  // same host, another port: kept
        {"127.0.0.1", other, true, 1, true},
        {"localhost", port, true, 0, true},  // the text differs from the connect's
    };
    for (const auto& c : cases) {
        KeepingProviderSink sink;
        TransportAddress addr("127.0.0.1", port, NET_PROTOCOL_TCP);
        TransportAddress given(c.host, c.port, NET_PROTOCOL_TCP);
        OnNetwork([&] {
            connector->Connect(&sink, 1, &addr, EVENT_TYPE_COMMAND, &limit, 1);
            connector->CancelConnect(&sink, c.withAddress ? &given : nullptr, c.multiport);
        });
        if (c.cancelled) {
            usleep(500 * 1000);
            EXPECT_EQ(0u, Count(sink)) << c.host << ":" << c.port << " " << c.multiport;
        } else {
            EXPECT_TRUE(WaitCount(sink, 1));
        }
        OnNetwork([&] { sink.conns.clear(); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    return RUN_ALL_TESTS();
}

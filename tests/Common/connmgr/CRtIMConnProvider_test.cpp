// The provider's accepting side and its connections, driven by hand on the test's thread:
// preface routing, the sweep of silent connections, the cap on pending ones, the options of a
// provider connection, and connects that have nothing to race.
#include "Common/connmgr/CRtIMConnProvider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Common/connmgr/CRtIMConnection.h"
#include "Common/connmgr/CStatisticsData.h"
#include "support/ConnTestDoubles.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/ProviderTestDoubles.h"

namespace {

class ProviderTest : public testing::Test {
protected:
    // Accepts a transport as an acceptor would report it.
    ScriptedTransport& Accept(uint32_t aType = 0x1E0001) {
        transports.push_back(std::unique_ptr<ScriptedTransport>(new ScriptedTransport(aType)));
        provider->OnConnectIndication(RT_OK, transports.back().get(), nullptr);
        return *transports.back();
    }

    FakeClock clock;
    ThreadTimerQueue timers;
    std::vector<std::unique_ptr<ScriptedTransport> > transports;
    std::unique_ptr<CRtIMConnProvider> provider{new CRtIMConnProvider};
    KeepingProviderSink command, data, share;
};

TEST_F(ProviderTest, RegisterTakesKindsOneToThreeAndRefusesTheOthers) {
    const struct {
        unsigned type;
        RtResult expected;
    } cases[] = {{0, RT_ERROR_NOT_IMPLEMENTED},
                 {1, RT_OK},
                 {2, RT_OK},
                 {3, RT_OK},
                 {4, RT_ERROR_NOT_IMPLEMENTED},
                 {7, RT_ERROR_NOT_IMPLEMENTED}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, provider->Register(static_cast<Event_Type>(c.type), &command))
            << c.type;
}

TEST_F(ProviderTest, PrefaceRoutesToItsKindsSinkOrDropsTheConnection) {
    const struct {
        std::string first;
        KeepingProviderSink* receiver;  // null: dropped at once
    } cases[] = {
        {Bytes({0xFF, 0xFE, 0xFD, 1}), &command}, {Bytes({0xFF, 0xFE, 0xFD, 2}), &data},
        {Bytes({0xFF, 0xFE, 0xFD, 3}), nullptr},  // no sink of 3 registered
        {Bytes({0xFF, 0xFE, 0xFD, 5}), nullptr},  {Bytes({0xFF, 0xFE, 0xFD, 0}), nullptr},
    };
    provider->Register(EVENT_TYPE_COMMAND, &command);
    provider->Register(EVENT_TYPE_DATA, &data);
    for (const auto& c : cases) {
        const size_t before = c.receiver ? c.receiver->conns.size() : 0;
        ScriptedTransport& trpt = Accept();
        trpt.Deliver(c.first);
        if (c.receiver) {
            ASSERT_EQ(before + 1, c.receiver->conns.size());
            EXPECT_TRUE(trpt.disconnects.empty());
            trpt.Deliver("after");
            EXPECT_EQ("after", c.receiver->received.back());
        } else {
            EXPECT_EQ(std::vector<int>{0}, trpt.disconnects);
            EXPECT_EQ(0, trpt.refs);
        }
    }
    EXPECT_TRUE(share.results.empty());
}

TEST_F(ProviderTest, BadFirstMessageStaysPendingIsLoggedAsHexAndIsSweptAfterThirtySeconds) {
    provider->Register(EVENT_TYPE_COMMAND, &command);
    const std::string bad[] = {Bytes({0xFF, 0xFE, 0xFD}), Bytes({0xFF, 0xFE, 0xFD, 1, 0}),
                               "evil\nline\x01", std::string(500, 'A')};
    LogCapture log;
    std::vector<ScriptedTransport*> pending;
    for (const std::string& bytes : bad) {
        pending.push_back(&Accept());
        pending.back()->Deliver(bytes);
    }
    const std::string lines = log.Info() + log.Error();
    EXPECT_NE(std::string::npos, lines.find("receive error hand pdu. data: FF FE FD len=3"));
    EXPECT_NE(std::string::npos, lines.find("65 76 69 6C 0A 6C"));
    EXPECT_EQ(std::string::npos, lines.find("evil\nline"));
    EXPECT_EQ(std::string::npos, lines.find(std::string(65, 'A')));
    EXPECT_TRUE(command.results.empty());

    clock.Advance(CRtTimeValue(30L, 0));
    timers.RunDue();
    for (ScriptedTransport* trpt : pending) EXPECT_TRUE(trpt->disconnects.empty());
    clock.Advance(CRtTimeValue(5L, 0));
    timers.RunDue();
    for (ScriptedTransport* trpt : pending) {
        EXPECT_EQ(std::vector<int>{0}, trpt->disconnects);
        EXPECT_EQ(0, trpt->refs);
    }
}

TEST_F(ProviderTest, FloodOfSilentConnectionsDropsTheOldestBeyondTheCap) {
    for (size_t i = 0; i < CRtIMConnProvider::kMaxPending + 2; ++i) Accept();
    EXPECT_EQ(std::vector<int>{0}, transports[0]->disconnects);
    EXPECT_EQ(std::vector<int>{0}, transports[1]->disconnects);
    for (size_t i = 2; i < transports.size(); ++i) ASSERT_TRUE(transports[i]->disconnects.empty());
}

TEST_F(ProviderTest, PeerClosingWhilePendingFreesTheConnection) {
    ScriptedTransport& trpt = Accept();
    trpt.sink->OnDisconnect(RT_ERROR_NETWORK_CONNECTION_RESET, &trpt);
    EXPECT_EQ(0, trpt.refs);
    provider->StopListen();
    EXPECT_EQ(std::vector<int>{0}, trpt.disconnects);
}

TEST_F(ProviderTest, UdpFamilyConnectionsGoToTheDataSinkWithoutPreface) {
    provider->Register(EVENT_TYPE_DATA, &data);
    Accept(0x120002);
    ASSERT_EQ(1u, data.conns.size());
    TransportAddress peer;
    EXPECT_EQ(RT_OK, data.conns[0]->GetOption(RT_OPT_TRANSPORT_PEER_ADDR, &peer));
    EXPECT_EQ(TransportAddress("127.0.0.1", 4002, NET_PROTOCOL_RUDP), peer);

    provider->Register(EVENT_TYPE_DATA, nullptr);
    ScriptedTransport& unwanted = Accept(0x120002);
    EXPECT_EQ(std::vector<int>{0}, unwanted.disconnects);
}

TEST_F(ProviderTest, StopListenDropsPendingConnectionsAndKeepsTheSinks) {
    provider->Register(EVENT_TYPE_COMMAND, &command);
    ScriptedTransport& trpt = Accept();
    EXPECT_EQ(RT_OK, provider->StopListen());
    EXPECT_EQ(std::vector<int>{0}, trpt.disconnects);
    Accept().Deliver(Bytes({0xFF, 0xFE, 0xFD, 1}));
    EXPECT_EQ(1u, command.conns.size());
}

TEST_F(ProviderTest, ListenWithoutTextNeedsTheLocalAddress) {
    LogCapture log;
    EXPECT_EQ(RT_ERROR_INVALID_STATE, provider->Listen(TransportAddress()));
    EXPECT_EQ(RT_ERROR_INVALID_STATE, provider->AddedListen(TransportAddress()));
    EXPECT_TRUE(log.InfoHas("CRtIMConnProvider::Listen, local address is empty!") ||
                log.ErrorHas("CRtIMConnProvider::Listen, local address is empty!"));
}

TEST_F(ProviderTest, UdpDataListenerFailsFastInsteadOfWalkingEveryPort) {
    provider->SetLocalAddress("127.0.0.1");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(RT_OK, provider->AddedListen(TransportAddress("", 0, NET_PROTOCOL_UDP)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(ProviderTest, ConnectRefusesMissingArguments) {
    TransportAddress addr("127.0.0.1", 1, NET_PROTOCOL_TCP);
    LogCapture log;
    EXPECT_EQ(RT_ERROR_INVALID_ARG,
              provider->Connect(nullptr, 1, &addr, EVENT_TYPE_COMMAND, nullptr, 1));
    EXPECT_EQ(RT_ERROR_INVALID_ARG,
              provider->Connect(&command, 0, &addr, EVENT_TYPE_COMMAND, nullptr, 1));
    EXPECT_EQ(RT_ERROR_INVALID_ARG, provider->ConnectData(&command, 1, nullptr, EVENT_TYPE_DATA));
    EXPECT_TRUE(log.ErrorHas("Assert failed: 0 != aNumber && aAddresses && pSink"));
}

TEST_F(ProviderTest, ConnectWithoutCandidatesFailsOnceAfterTheCallUnlessCancelled) {
    TransportAddress addrs[] = {TransportAddress("127.0.0.1", 1, NET_PROTOCOL_HTTP),
                                TransportAddress("127.0.0.1", 2, NET_PROTOCOL_SSL)};
    ASSERT_EQ(RT_OK, provider->Connect(&command, 2, addrs, EVENT_TYPE_COMMAND, nullptr, 1));
    ASSERT_EQ(RT_OK, provider->ConnectData(&share, 2, addrs, EVENT_TYPE_SHARE));
    EXPECT_TRUE(command.results.empty());
    EXPECT_EQ(RT_OK, provider->CancelConnect(&share, nullptr, 0));
    timers.RunDue();
    EXPECT_EQ(std::vector<int>{RT_ERROR_NETWORK_CONNECT_FAILED}, command.results);
    EXPECT_TRUE(command.conns.empty());
    EXPECT_TRUE(share.results.empty());
    timers.RunDue();
    EXPECT_EQ(1u, command.results.size());
}

struct ConnectionTest : testing::Test {
    ScriptedTransport trpt;
    CRtAutoPtr<CRtIMConnection> conn{new CRtIMConnection(&trpt)};
    KeepingProviderSink user;
};

TEST_F(ConnectionTest, AddressKindFollowsTheTypeWord) {
    const struct {
        uint32_t type;
        Net_Protocol_Type kind;
    } cases[] = {{0x1E0001, NET_PROTOCOL_TCP},  {0x60001, NET_PROTOCOL_TCP},
                 {0x120002, NET_PROTOCOL_RUDP}, {0x60002, NET_PROTOCOL_UDP},
                 {0x1E8000, NET_PROTOCOL_NONE}, {0x68000, NET_PROTOCOL_NONE},
                 {48, NET_PROTOCOL_HTTP}};
    for (const auto& c : cases) {
        ScriptedTransport t(c.type);
        CRtAutoPtr<CRtIMConnection> made(new CRtIMConnection(&t));
        EXPECT_EQ(TransportAddress("127.0.0.1", 4001, c.kind), made->GetLoaclAddr()) << c.type;
        uint32_t type = 0;
        EXPECT_EQ(RT_OK, made->GetOption(RT_OPT_TRANSPORT_TYPE, &type));
        EXPECT_EQ(c.type, type);
    }
}

TEST_F(ConnectionTest, SendsStopAfterEitherSidesDisconnect) {
    conn->Initialize(&user);
    CRtMessageBlock block(3, "abc", 0, 3);
    EXPECT_EQ(RT_OK, conn->SendData(block));
    EXPECT_EQ(std::vector<std::string>{"abc"}, trpt.sent);

    trpt.sink->OnDisconnect(RT_ERROR_NETWORK_CONNECTION_RESET, &trpt);
    EXPECT_EQ(std::vector<int>{RT_ERROR_NETWORK_CONNECTION_RESET}, user.reasons);
    EXPECT_EQ(RT_ERROR_INVALID_STATE, conn->SendData(block));
    EXPECT_EQ(RT_OK, conn->Disconnect(0));

    ScriptedTransport t2;
    CRtAutoPtr<CRtIMConnection> second(new CRtIMConnection(&t2));
    second->Initialize(&user);
    EXPECT_EQ(RT_OK, second->Disconnect(7));
    EXPECT_EQ(RT_OK, second->Disconnect(8));
    EXPECT_EQ(std::vector<int>{7}, t2.disconnects);
    EXPECT_EQ(RT_ERROR_INVALID_STATE, second->SendData(block));
    EXPECT_EQ(1u, user.reasons.size());
}

TEST_F(ConnectionTest, OptionsGiveCachedAddressesAndReachTheTransport) {
    LogCapture log;
    EXPECT_EQ(RT_ERROR_INVALID_ARG, conn->GetOption(RT_OPT_TRANSPORT_LOCAL_ADDR, nullptr));
    EXPECT_TRUE(log.ErrorHas("Assert failed: lpData"));

    ScriptedTransport next;
    next.local = CRtInetAddr("127.0.0.1", 5001);
    EXPECT_EQ(RT_OK, conn->SetOption(RT_OPT_LOWER_TRANSPORT, &next));
    EXPECT_EQ(static_cast<IRtTransportSink*>(conn.Get()), next.sink);
    EXPECT_EQ(1, next.refs);
    EXPECT_EQ(0, trpt.refs);
    TransportAddress local;
    EXPECT_EQ(RT_OK, conn->GetOption(RT_OPT_TRANSPORT_LOCAL_ADDR, &local));
    EXPECT_EQ(4001, local.m_wPort);
    EXPECT_TRUE(log.InfoHas("CRtIMConnection::SetOption, RT_OPT_LOWER_TRANSPORT old="));

    conn->Initialize(&user);
    next.Deliver("moved");
    EXPECT_EQ(std::vector<std::string>{"moved"}, user.received);

    EXPECT_EQ(RT_ERROR_FAILURE, conn->SetOption(RT_OPT_LOWER_TRANSPORT, nullptr));
    EXPECT_EQ(RT_ERROR_FAILURE, conn->GetOption(RT_OPT_TRANSPORT_LOCAL_ADDR, &local));
}

TEST_F(ConnectionTest, DestroyedWithoutDisconnectClosesItsTransport) {
    conn->Initialize(&user);
    conn = nullptr;
    EXPECT_EQ(std::vector<int>{0}, trpt.disconnects);
    EXPECT_EQ(0, trpt.refs);
    EXPECT_TRUE(user.reasons.empty());
}

TEST_F(ConnectionTest, MonitorReportHasASummaryAndOneLinePerRecord) {
    ScriptedTransport t2;
    CRtAutoPtr<CRtIMConnection> second(new CRtIMConnection(&t2));
    CStatisticsData first(conn.Get()), other(second.Get());
    first.SendData(10);
    other.ReceiveData(5);
    CRtString text;
    CStatisticsData::GenerateMonitorInfo(text);
    EXPECT_NE(std::string::npos, text.find("cur r:5 s:10; all r:5 s:10 \n"));
    EXPECT_NE(std::string::npos,
              text.find("loc:127.0.0.1:4001 peer:127.0.0.1:4002]: cur r:0 s:10"));
    size_t lines = 0;
    for (size_t at = text.find(" \n"); at != std::string::npos; at = text.find(" \n", at + 1))
        ++lines;
    EXPECT_EQ(3u, lines);
    CRtString again;
    CStatisticsData::GenerateMonitorInfo(again);
    EXPECT_NE(std::string::npos, again.find("cur r:0 s:0; all r:5 s:10 \n"));
}

}  // namespace

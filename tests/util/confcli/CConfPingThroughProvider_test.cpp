// The pings through the connection provider the product uses, to test controllers that listen
// through a provider of their own on 127.0.0.1, so that every request and reply crosses the
// reliable TCP stack with its preface. The controllers take only kind-2 connections, the kind
// a ping asks for. The controllers live on the network thread; the pings, their provider and
// their timers on a task thread of their own, as on the library's main thread, so that every
// connect, connection and speed probe reaches them through the thread proxies.
//
// The clock is the test's: reply time-outs and pauses pass when the test moves it, while the
// sockets, and the ping servers' echo delays, keep real time.
#include <gtest/gtest.h>

#include <memory>

#include "Common/connmgr/CRtIMConnProvider.h"
#include "support/ConnectTestUtil.h"
#include "support/FakeClock.h"
#include "support/PingTestDoubles.h"
#include "support/SpeedPingLoopback.h"
#include "support/TestPingPeers.h"
#include "support/TestProviderController.h"
#include "util/confcli/CConfPing.h"
#include "util/confcli/COrientationFirst.h"

using namespace pingtest;
using namespace speedtest;

namespace {

const int kNoAnswer = 40100;
const int kRedirect = 40101;
const unsigned short kConfPingRqst = 10111;
// Real time the network gets to settle before the clock moves on.
const std::chrono::milliseconds kSettle(50);

TransportAddress Tcp(const char* aHost, unsigned short aPort) {
    return TransportAddress(aHost, aPort, NET_PROTOCOL_TCP);
}

class PingThroughProviderTest : public ::testing::Test {
protected:
    RtResult OnPingThread(std::function<void()> aFn) { return pingThread.Run(std::move(aFn)); }

    void SetUp() override {
        OnPingThread([&] { connector.reset(new CRtIMConnProvider); });
    }
    void TearDown() override {
        OnPingThread([&] {
            ping = nullptr;
            orientation = nullptr;
            connector.reset();
        });
        // Deferred deletions run on the next turns, while the test's clock still stands.
        Poke();
    }

    int StartConfPing(std::vector<CRtString> aControllers) {
        int rv = -1;
        OnPingThread([&] {
            conference.pingResults.clear();
            conference.reportThreads.clear();
            ping = new CConfPing(static_cast<unsigned short>(aControllers.size()),
                                 aControllers.data(), 0, &conference);
            ping->SetConnProvider(connector.get());
            rv = ping->StartPing();
        });
        return rv;
    }
    std::vector<FakeConference::PingResult> Results() {
        std::vector<FakeConference::PingResult> copy;
        OnPingThread([&] { copy = conference.pingResults; });
        return copy;
    }
    // Whether every report so far came on the ping thread.
    bool ReportedOnThePingThread() {
        std::vector<pthread_t> threads;
        OnPingThread([&] { threads = conference.reportThreads; });
        for (pthread_t thread : threads)
            if (!pthread_equal(thread, pingThread.Get()->GetThreadId())) return false;
        return !threads.empty();
    }
    // The ping's one report, the clock moved a second at a time until it came.
    FakeConference::PingResult OnlyResult(long aMaxSeconds = 60) {
        EXPECT_TRUE(AdvanceUntil([&] { return !Results().empty(); }, aMaxSeconds));
        std::vector<FakeConference::PingResult> results = Results();
        EXPECT_EQ(results.size(), 1u);
        EXPECT_TRUE(ReportedOnThePingThread());
        return results.empty() ? FakeConference::PingResult{-1, 0, {}, false, {}} : results[0];
    }

    // Two turns of each thread's loop: whatever the clock made due has fired.
    void Poke() {
        for (int turn = 0; turn < 2; ++turn) {
            OnNetwork([] {});
            OnPingThread([] {});
        }
    }
    bool AdvanceUntil(const std::function<bool()>& aDone, long aMaxSeconds) {
        for (long second = 0; second <= aMaxSeconds; ++second) {
            if (WaitUntil(aDone, kSettle)) return true;
            clock.Advance(CRtTimeValue(1, 0));
            Poke();
        }
        return false;
    }

    FakeClock clock;
    conntest::TaskThread pingThread;
    FakeConference conference;
    // The ping thread's.
    std::unique_ptr<CRtIMConnProvider> connector;
    CRtAutoPtr<CConfPing> ping;
    CRtAutoPtr<COrientationFirst> orientation;
};

TEST_F(PingThroughProviderTest, DeadControllerIsSkippedAndTheNextNamesTheServers) {
    TestProviderController live;
    ASSERT_NE(live.Port(), 0);
    live.AnswerConfPing(0, 7, {Tcp("0.0.0.0", 1234), Tcp("127.0.0.1", 1235)}, Tcp("127.0.0.1", 99));
    ASSERT_EQ(StartConfPing({DeadAddress(), live.Address()}), RT_OK);
    FakeConference::PingResult r = OnlyResult();
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.serverID, 7u);
    ASSERT_EQ(r.servers.size(), 2u);
    EXPECT_EQ(r.servers[0].m_strHost, "127.0.0.1");  // the answering controller's host
    EXPECT_EQ(r.servers[0].m_wPort, 1234);
    EXPECT_EQ(r.servers[1].m_wPort, 1235);
    EXPECT_TRUE(r.top == Tcp("127.0.0.1", 99));
    EXPECT_EQ(live.Connections(), 1);
    EXPECT_EQ(live.RequestTypes(), std::vector<unsigned short>{kConfPingRqst});
    EXPECT_EQ(live.Undecoded(), 0);
}

TEST_F(PingThroughProviderTest, SilentControllerTimesOutAfterEightSecondsAndTheNextAnswers) {
    TestProviderController silent, live;
    silent.SetBehaviour(kConfPingRqst, TestController::SILENCE);
    live.AnswerConfPing(0, 4, {}, TransportAddress());
    const CRtTimeValue start = clock.Now();
    ASSERT_EQ(StartConfPing({silent.Address(), live.Address()}), RT_OK);
    EXPECT_EQ(OnlyResult().serverID, 4u);
    const long waited = (clock.Now() - start).GetSec();
    EXPECT_GE(waited, 8);
    EXPECT_LE(waited, 9);
    EXPECT_EQ(silent.RequestTypes().size(), 1u);
}

TEST_F(PingThroughProviderTest, RedirectIsFollowedToTheNamedController) {
    TestProviderController redirecting, target;
    redirecting.AnswerConfPing(kRedirect, 0, {target.TcpAddress()}, TransportAddress());
    target.AnswerConfPing(0, 9, {}, TransportAddress());
    ASSERT_EQ(StartConfPing({redirecting.Address()}), RT_OK);
    EXPECT_EQ(OnlyResult().serverID, 9u);
    EXPECT_EQ(redirecting.Connections(), 1);
    EXPECT_EQ(target.Connections(), 1);
}

TEST_F(PingThroughProviderTest, ControllersRedirectingToEachOtherEndInAFailure) {
    TestProviderController a, b;
    a.AnswerConfPing(kRedirect, 0, {b.TcpAddress()}, TransportAddress());
    b.AnswerConfPing(kRedirect, 0, {a.TcpAddress()}, TransportAddress());
    ASSERT_EQ(StartConfPing({a.Address(), b.Address()}), RT_OK);
    FakeConference::PingResult r = OnlyResult();
    EXPECT_EQ(r.result, kRedirect);
    EXPECT_TRUE(r.nullArray);
    EXPECT_LT(a.Connections() + b.Connections(), 20);
}

TEST_F(PingThroughProviderTest, ControllerThatListsNoServersReportsAnEmptyList) {
    TestProviderController live;
    live.AnswerConfPing(0, 5, {}, Tcp("127.0.0.1", 99));
    ASSERT_EQ(StartConfPing({live.Address()}), RT_OK);
    FakeConference::PingResult r = OnlyResult();
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.serverID, 5u);
    EXPECT_TRUE(r.nullArray);
    EXPECT_TRUE(r.top == Tcp("127.0.0.1", 99));
}

// Two passes over the list, then the failure with no server; a controller that listens for
// another kind of connection never even sees the request.
TEST_F(PingThroughProviderTest, ControllersWithoutAUsableAnswerEndInNoAnswer) {
    struct Case {
        const char* name;
        bool listening;
        Event_Type kind;
        TestController::Behaviour behaviour;
        size_t requests;
    } cases[] = {
        {"dead", false, EVENT_TYPE_DATA, TestController::ANSWER, 0},
        {"undecodable reply", true, EVENT_TYPE_DATA, TestController::UNDECODABLE, 2},
        {"silent", true, EVENT_TYPE_DATA, TestController::SILENCE, 2},
        {"closes before replying", true, EVENT_TYPE_DATA, TestController::CLOSE, 2},
        {"listens for commands", true, EVENT_TYPE_COMMAND, TestController::ANSWER, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TestProviderController> controller;
        std::vector<CRtString> controllers = {DeadAddress()};
        if (c.listening) {
            controller.reset(new TestProviderController(c.kind));
            ASSERT_NE(controller->Port(), 0) << c.name;
            controller->SetBehaviour(kConfPingRqst, c.behaviour);
            controllers = {controller->Address()};
        }
        ASSERT_EQ(StartConfPing(controllers), RT_OK) << c.name;
        FakeConference::PingResult r = OnlyResult(120);
        EXPECT_EQ(r.result, kNoAnswer) << c.name;
        EXPECT_EQ(r.serverID, 0u) << c.name;
        EXPECT_TRUE(r.nullArray) << c.name;
        if (controller) {
            EXPECT_EQ(controller->RequestTypes().size(), c.requests) << c.name;
        }
        OnPingThread([&] { ping = nullptr; });
    }
}

// The first-join ping and the speed ping of the orientation, the controller reached through
// the provider and the ping servers by plain TCP.
TEST_F(PingThroughProviderTest, FirstJoinOrientationOverTheProvider) {
    struct Case {
        const char* name;
        std::vector<int> echoDelaysMs;  // ping servers labelled A, B, C...
        OrientResult result;
        const char* area;
        int fastest;  // index of the server named, or -1
    } cases[] = {
        {"fastest of three wins", {400, 5, 200}, ORIENT_SUCCESS, "B", 1},
        {"named provider lists none", {}, ORIENT_NO_SERVER, "", -1},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<TestPingServer>> servers;
        std::vector<PingServerInfo> listed;
        for (size_t i = 0; i < c.echoDelaysMs.size(); ++i) {
            servers.emplace_back(new TestPingServer(c.echoDelaysMs[i]));
            listed.push_back(PingServerInfo(std::string(1, static_cast<char>('A' + i)),
                                            servers.back()->Address()));
        }
        TestProviderController controller;
        controller.AnswerPublicAddress("203.0.113.7");
        controller.AnswerPingServers(Isp("ISP-A", listed));
        OnPingThread([&] {
            conference.orientReports.clear();
            conference.reportThreads.clear();
            CRtString text = controller.Address();
            CRtAutoPtr<CConfPingFirst> first = new CConfPingFirst(1, &text, 0, &conference);
            first->SetConnProvider(connector.get());
            // A threshold far above the echo delays: a loaded machine must not make B too slow.
            orientation = new COrientationFirst(&conference, first.Get(), 2000, 0);
            EXPECT_EQ(orientation->Go(), RT_OK) << c.name;
        });
        std::vector<FakeConference::OrientReport> reports;
        // Real time only: every ping server answers long before its pass would end.
        EXPECT_TRUE(WaitUntil([&] {
            OnPingThread([&] { reports = conference.orientReports; });
            return !reports.empty();
        })) << c.name;
        ASSERT_EQ(reports.size(), 1u) << c.name;
        EXPECT_TRUE(ReportedOnThePingThread()) << c.name;
        EXPECT_EQ(reports[0].result, c.result) << c.name;
        EXPECT_EQ(reports[0].area, c.area) << c.name;
        EXPECT_EQ(reports[0].pubAddr, c.fastest < 0 ? "" : "203.0.113.7") << c.name;
        EXPECT_EQ(reports[0].svrAddr, c.fastest < 0 ? "" : servers[c.fastest]->Address()) << c.name;
        EXPECT_EQ(controller.RequestTypes(), (std::vector<unsigned short>{10115, 10117})) << c.name;
        EXPECT_EQ(controller.Connections(), 1) << c.name;
        for (const auto& server : servers) EXPECT_EQ(server->Connections(), 1) << c.name;
        OnPingThread([&] { orientation = nullptr; });
    }
}

}  // namespace

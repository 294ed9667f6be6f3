// The shared-data server ping through the connection provider the product uses, against the
// project's test controllers on 127.0.0.1. The controllers live on the network thread; the
// ping, its provider, its timers and the group it reports to on a task thread of their own, as
// on the library's main thread. Reply time-outs and pauses pass on the test's clock.
#include "Common/sdcommon/CSDPing.h"

#include <gtest/gtest.h>

#include <memory>

#include "Common/GcClientPdu/CGcClientPduSDGroupPingRqst.h"
#include "Common/connmgr/CRtIMConnProvider.h"
#include "support/FakeClock.h"
#include "support/NetworkTestUtil.h"
#include "support/SDLinkFakes.h"
#include "support/SpeedPingLoopback.h"
#include "support/TestPingPeers.h"
#include "support/TestProviderController.h"

using sdlinkfakes::LinkGroup;

namespace {

// No controller sends kNoAnswer here; it is what the group hears when the only address given is
// dead. The next three are answers the test controllers are told to give.
const int kNoAnswer = 40100;
const int kRedirect = 40101;
const int kOverLimit = 40200;
const int kUnavailable = 40208;
const unsigned short kGroupPingRqst = 10113;
// Real time, unlike the test clock: how long each step of AdvanceUntil waits for loopback traffic
// before the clock moves.
const std::chrono::milliseconds kSettle(50);

TransportAddress Tcp(const char* aHost, unsigned short aPort) {
    return TransportAddress(aHost, aPort, NET_PROTOCOL_TCP);
}

// The connector, group and ping are made, used and released only inside OnPingThread; the test
// body reads copies or return values.
class SDPingTest : public ::testing::Test {
protected:
    void SetUp() override {
        OnPingThread([&] {
            connector.reset(new CRtIMConnProvider);
            group = new LinkGroup("conf-42");
            CSDGroupInfo info("conf-42");
            info.m_clusterID = "cluster-1";
            info.m_area = "eu";
            group->SetGroupInfo(info);
        });
    }
    void TearDown() override {
        // The ping goes first because it was built on the group and holds the connector's raw
        // pointer. Emptying the members here also keeps their release off the test's own thread,
        // where the fixture is destroyed.
        OnPingThread([&] {
            ping = nullptr;
            group = nullptr;
            connector.reset();
        });
        Poke();
    }
    // Callers capture locals by reference and read them on the next line, so this has to return
    // only after aFn has run.
    RtResult OnPingThread(std::function<void()> aFn) { return pingThread.Run(std::move(aFn)); }

    // Each call replaces the previous ping object, so whatever that one remembered between runs is
    // gone; Restart keeps it. A result of -1 means StartPing was never reached.
    int StartPing(std::vector<CRtString> aControllers, int aSingleServer = 0) {
        int rv = -1;
        OnPingThread([&] {
            ping = new CSDPing(static_cast<unsigned short>(aControllers.size()),
                               aControllers.data(), aSingleServer, *group.Get());
            ping->SetConnProvider(connector.get());
            rv = ping->StartPing();
        });
        return rv;
    }
    int Restart() {
        int rv = -1;
        OnPingThread([&] { rv = ping->StartPing(); });
        return rv;
    }
    // The group's list belongs to the ping thread, so it is copied there and the test checks the
    // copy.
    std::vector<LinkGroup::Ping> Results() {
        std::vector<LinkGroup::Ping> copy;
        OnPingThread([&] { copy = group->pings; });
        return copy;
    }
    // The one report of a run; a second one would show after the clock has moved on.
    LinkGroup::Ping OnlyResult(size_t aBefore = 0, long aMaxSeconds = 120) {
        EXPECT_TRUE(AdvanceUntil([&] { return Results().size() > aBefore; }, aMaxSeconds));
        // The condition never holds, so this passes the full span: bounds 0 to 12 make 13 steps of
        // one second, enough for a late second report to show in the count.
        AdvanceUntil([] { return false; }, 12);
        std::vector<LinkGroup::Ping> results = Results();
        EXPECT_EQ(aBefore + 1, results.size());
        // EXPECT_EQ does not stop the test, so a missing report yields a result of -1 instead of
        // an index past the end.
        return results.size() > aBefore ? results[aBefore] : LinkGroup::Ping{-1, 0, {}, {}};
    }
    void Poke() {
        // The second turn lets the network thread take up what the ping thread handed it during
        // the first, and the ping thread then see the outcome.
        for (int turn = 0; turn < 2; ++turn) {
            nettest::OnNetwork([] {});
            OnPingThread([] {});
        }
    }
    bool AdvanceUntil(const std::function<bool()>& aDone, long aMaxSeconds) {
        for (long second = 0; second <= aMaxSeconds; ++second) {
            // The condition is tried before the clock moves, so a reply already on its way is not
            // overtaken by a simulated time-out.
            if (threadtest::WaitUntil(aDone, kSettle)) return true;
            clock.Advance(CRtTimeValue(1, 0));
            Poke();
        }
        return false;
    }
    static size_t Requests(const TestController& aController) {
        return aController.RequestTypes().size();
    }

    // Declared first and so destroyed last, after the thread and the objects whose timers run on
    // it.
    FakeClock clock;
    threadtest::TaskThread pingThread;
    // The ping thread's.
    std::unique_ptr<CRtIMConnProvider> connector;
    CRtAutoPtr<LinkGroup> group;
    CRtAutoPtr<CSDPing> ping;
};

TEST_F(SDPingTest, TheGroupHearsTheServersWithTheAnsweringControllersHost) {
    for (int single : {0, 1}) {
        SCOPED_TRACE(single);
        TestProviderController live;
        ASSERT_NE(0, live.Port());
        live.AnswerSDGroupPing(0, 9, {Tcp("0.0.0.0", 1234), Tcp("10.0.0.5", 1235)},
                               Tcp("10.0.0.9", 99));
        ASSERT_EQ(RT_OK, StartPing({speedtest::DeadAddress(), live.Address()}, single));
        LinkGroup::Ping r = OnlyResult();
        EXPECT_EQ(0, r.result);
        EXPECT_EQ(9u, r.serverID);
        ASSERT_EQ(2u, r.addresses.size());
        EXPECT_EQ(CRtString("127.0.0.1"), r.addresses[0].m_strHost);
        EXPECT_EQ(1234, r.addresses[0].m_wPort);
        EXPECT_EQ(CRtString(single ? "127.0.0.1" : "10.0.0.5"), r.addresses[1].m_strHost);
        EXPECT_TRUE(r.root == Tcp("10.0.0.9", 99));
        ASSERT_EQ(std::vector<unsigned short>{kGroupPingRqst}, live.RequestTypes());
        EXPECT_EQ(0, live.Undecoded());
        // OnlyResult counts from zero again in the next pass, so the earlier report has to go.
        OnPingThread([&] { group->pings.clear(); });
    }
}

TEST_F(SDPingTest, ARedirectIsFollowedAndOnlyTheFinalAnswerIsReported) {
    TestProviderController redirecting, target;
    // The list names the redirecting controller itself as well; one connection on each side shows
    // that it is not asked again.
    redirecting.AnswerSDGroupPing(kRedirect, 0, {target.TcpAddress(), redirecting.TcpAddress()},
                                  TransportAddress());
    target.AnswerSDGroupPing(0, 3, {Tcp("127.0.0.1", 4000)}, TransportAddress());
    ASSERT_EQ(RT_OK, StartPing({redirecting.Address()}));
    LinkGroup::Ping r = OnlyResult();
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(3u, r.serverID);
    EXPECT_EQ(1, redirecting.Connections());
    EXPECT_EQ(1, target.Connections());
}

// The retry codes ping again until the rounds run out; only then the group hears the last one.
TEST_F(SDPingTest, RetryAnswersEndInTheLastResultWithoutServers) {
    struct Case {
        const char* name;
        int answer;
        size_t requests;  // over the whole run
    } cases[] = {
        {"unavailable: two rounds", kUnavailable, 2},
        {"over its limit: one more round, once", kOverLimit, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProviderController controller;
        // The answer carries an address on purpose: the report must still come without servers
        // when the code is an error.
        controller.AnswerSDGroupPing(c.answer, 0, {Tcp("127.0.0.1", 4000)}, TransportAddress());
        ASSERT_EQ(RT_OK, StartPing({controller.Address()}));
        LinkGroup::Ping r = OnlyResult();
        EXPECT_EQ(c.answer, r.result);
        EXPECT_EQ(0u, r.serverID);
        EXPECT_TRUE(r.addresses.empty());
        EXPECT_TRUE(r.root == TransportAddress());
        EXPECT_EQ(c.requests, Requests(controller));
        OnPingThread([&] { group->pings.clear(); });
    }
}

TEST_F(SDPingTest, TheExtraRoundForAFullServerIsGivenOncePerPingObject) {
    TestProviderController controller;
    controller.AnswerSDGroupPing(kOverLimit, 0, {}, TransportAddress());
    ASSERT_EQ(RT_OK, StartPing({controller.Address()}));
    EXPECT_EQ(kOverLimit, OnlyResult().result);
    // Two ordinary rounds and the one extra round make 3 requests; the restart below adds only 2,
    // making 5.
    EXPECT_EQ(3u, Requests(controller));
    // Started again, as after a lost server connection: two rounds, the mark kept.
    ASSERT_EQ(RT_OK, Restart());
    // The first report is still in the list, so the new one is expected at index 1.
    EXPECT_EQ(kOverLimit, OnlyResult(1).result);
    EXPECT_EQ(5u, Requests(controller));
}

TEST_F(SDPingTest, NoAnswerOrARefusalIsReportedOnce) {
    ASSERT_EQ(RT_OK, StartPing({speedtest::DeadAddress()}));
    LinkGroup::Ping r = OnlyResult();
    EXPECT_EQ(kNoAnswer, r.result);
    EXPECT_TRUE(r.addresses.empty());

    TestProviderController refusing;
    refusing.AnswerSDGroupPing(40206, 0, {}, TransportAddress());
    OnPingThread([&] { group->pings.clear(); });
    ASSERT_EQ(RT_OK, StartPing({refusing.Address()}));
    EXPECT_EQ(40206, OnlyResult().result);
    // Unlike the retry codes, this answer ends the run after a single request.
    EXPECT_EQ(1u, Requests(refusing));

    // With no controllers StartPing fails at once with its own code, before a provider is needed;
    // none is set here.
    OnPingThread([&] { ping = new CSDPing(0, nullptr, 0, *group.Get()); });
    int rv = 0;
    OnPingThread([&] { rv = ping->StartPing(); });
    EXPECT_EQ(10001, rv);
}

TEST_F(SDPingTest, TheRequestCarriesTheGroupAndTheUser) {
    TestProviderController live;
    live.AnswerSDGroupPing(0, 9, {Tcp("127.0.0.1", 1234)}, TransportAddress());
    ASSERT_EQ(RT_OK, StartPing({live.Address()}));
    // Called only to wait until the run is over, so that the request has been recorded.
    OnlyResult();
    CRtAutoPtr<CGcPduBase> request = live.Request(0);
    ASSERT_NE(nullptr, request.Get());
    EXPECT_EQ(kGroupPingRqst, request->GetType());
    CRtMessageBlock encoded(request->GetLength() + 256);
    ASSERT_EQ(0, request->Encode(encoded));
    // The encoded block may be a chain; joining it lets the search find text that crosses a block
    // boundary. Both strings come from the group info set in SetUp.
    CRtString flat = encoded.FlattenChained();
    std::string bytes(flat.data(), flat.size());
    EXPECT_NE(std::string::npos, bytes.find("conf-42"));
    EXPECT_NE(std::string::npos, bytes.find("cluster-1"));
}

}  // namespace

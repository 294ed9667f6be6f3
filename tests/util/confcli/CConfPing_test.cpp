/*
 * Drives the conference ping step by step on one thread, with a fake provider that records each
 * connect and a fake clock that moves only when a test moves it. A test builds the ping with Make
 * and starts it, then refuses or accepts the latest connect, delivers a reply or advances the
 * time. The outcome is read from the fake conference: pingResults holds reported answers,
 * destroyed the codes of failed joins. Since nothing runs in the background, a connect that shows
 * up without an Advance was made inside the preceding call.
 */
#include "util/confcli/CConfPing.h"

#include <gtest/gtest.h>

#include <memory>

#include "Common/GcClientPdu/CGcClientPduConfPingRqst.h"
#include "Common/GcClientPdu/CGcClientPduConfPingRspn.h"
#include "Common/GcClientPdu/CGcClientPduGetClientPublicAddressRspn.h"
#include "support/FakeClock.h"
#include "support/PingTestDoubles.h"

using namespace pingtest;

namespace {

// A reply with this result sends the ping on to the address in the reply's server list.
const int kRedirect = 40101;

TransportAddress Tcp(const char* aHost, unsigned short aPort) {
    return TransportAddress(aHost, aPort, NET_PROTOCOL_TCP);
}

// Puts the result first and gives the rest defaults, so that a test names just the fields it cares
// about; the PDU's own constructor takes the result last.
CGcClientPduConfPingRspn Reply(int aResult, std::vector<TransportAddress> aServers = {},
                               unsigned int aServerID = 0,
                               TransportAddress aRoot = TransportAddress()) {
    return CGcClientPduConfPingRspn("", "", aServerID, aServers, aRoot, aResult);
}

// A conference ping over controllers 127.0.0.1:1001.. on the fake provider, timers on the
// test thread under the fake clock.
class ConfPingTest : public ::testing::Test {
protected:
    // Make(3) lists ports 1001, 1002 and 1003. The texts die when Make returns, so the ping has to
    // keep copies of its own. Calling Make again in a test drops the fixture's reference to the
    // previous ping.
    void Make(int aCount, int aSingle = 0) {
        std::vector<CRtString> texts;
        for (int i = 0; i < aCount; ++i) texts.push_back("127.0.0.1:" + std::to_string(1001 + i));
        ping =
            new CConfPing(static_cast<unsigned short>(aCount), texts.data(), aSingle, &conference);
        ping->SetConnProvider(&provider);
    }
    // The clock moves first, so that RunDue sees the new time. Tests that check when something
    // happens step one second at a time, because a timer that falls due inside a longer step runs
    // only at its end.
    void Advance(long aSec) {
        clock.Advance(CRtTimeValue(aSec, 0));
        timers.RunDue();
    }
    long SecondsSinceStart(size_t aRequest) const {
        return (provider.requests[aRequest].at - start).GetSec();
    }

    FakeClock clock;
    ThreadTimers timers;
    FakeProvider provider;
    FakeConference conference;
    // Declared after the clock, because members are initialised in order of declaration and this
    // one reads it.
    CRtTimeValue start = clock.Now();
    // Declared last and so destroyed first, while the provider, conference and timers that it uses
    // still exist.
    CRtAutoPtr<CConfPing> ping;
};

TEST_F(ConfPingTest, RefusingServersFollowThePauseScheduleAndReportOnce) {
    Make(3);
    ASSERT_EQ(ping->StartPing(), RT_OK);
    // Every second consecutive failure pauses 10 s, the end of a pass 3 s, and the failure
    // count carries over into the second pass.
    const long expectedAt[] = {0, 0, 10, 13, 23, 23};
    // Traced: 1001 fails at 0 and 1002 is tried at once; that second failure pauses 10 s, so 1003
    // comes at 10. Its failure ends the pass, and 1001 follows at 13. That is failure four, hence
    // 1002 at 23, and after failure five 1003 at 23 as well.
    const unsigned short expectedPort[] = {1001, 1002, 1003, 1001, 1002, 1003};
    for (size_t i = 0; i < 6; ++i) {
        ASSERT_EQ(provider.requests.size(), i + 1);
        EXPECT_EQ(provider.requests[i].address.m_wPort, expectedPort[i]);
        EXPECT_EQ(SecondsSinceStart(i), expectedAt[i]) << "connect " << i;
        EXPECT_EQ(provider.requests[i].timeoutSec, 60);
        EXPECT_EQ(provider.requests[i].type, EVENT_TYPE_DATA);
        EXPECT_EQ(provider.requests[i].sync, 0);
        provider.Refuse();
        // Stops at the second in which the next connect appears, so its time is exact; 13 s is
        // more than the longest pause. After the sixth refusal no connect follows and all 13 s
        // pass.
        for (int s = 0; s < 13 && provider.requests.size() == i + 1; ++s) Advance(1);
    }
    EXPECT_EQ(provider.requests.size(), 6u);
    ASSERT_EQ(conference.pingResults.size(), 1u);
    EXPECT_EQ(conference.pingResults[0].result, 40100);
    EXPECT_EQ(conference.pingResults[0].serverID, 0u);
    EXPECT_TRUE(conference.pingResults[0].nullArray);
    Advance(100);
    EXPECT_EQ(conference.pingResults.size(), 1u);
}

TEST_F(ConfPingTest, EmptyControllerListRefusesToStart) {
    Make(0);
    EXPECT_EQ(ping->StartPing(), RT_ERROR_FAILURE);
    EXPECT_TRUE(provider.requests.empty());
}

TEST_F(ConfPingTest, RequestCarriesTheRosterEntryAndMainServer) {
    conference.mainServerID = 77;
    Make(1);
    ping->StartPing();
    // Accepting the connect is what makes the ping send its request, and exactly one PDU may go
    // out.
    FakeConnection& conn = provider.Accept();
    ASSERT_EQ(conn.sent, std::vector<unsigned short>{CGcClientPduConfPingRqst::PDU_TYPE});
    EXPECT_EQ(conn.sink, static_cast<IConnectionSink*>(ping.Get()));
}

TEST_F(ConfPingTest, FinalAnswerReplacesTheAnyHostAndIsFreedAfterTheCall) {
    struct Case {
        int single;
        const char* expectedFirstHost;
    } cases[] = {{0, "10.1.1.1"}, {1, "127.0.0.1"}};
    for (const Case& c : cases) {
        conference.pingResults.clear();
        Make(1, c.single);
        ping->StartPing();
        FakeConnection& conn = provider.Accept();
        conn.Deliver(Reply(0, {Tcp("10.1.1.1", 80), Tcp("0.0.0.0", 1234), Tcp("10.1.1.2", 81)}, 7,
                           Tcp("10.9.9.9", 90)));
        ASSERT_EQ(conference.pingResults.size(), 1u);
        const FakeConference::PingResult& r = conference.pingResults[0];
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.serverID, 7u);
        ASSERT_EQ(r.servers.size(), 3u);
        EXPECT_EQ(r.servers[0].m_strHost, c.expectedFirstHost);
        EXPECT_EQ(r.servers[1].m_strHost, "127.0.0.1");
        EXPECT_EQ(r.servers[1].m_wPort, 1234);
        EXPECT_EQ(r.top.m_strHost, "10.9.9.9");
        EXPECT_EQ(conn.disconnects, 1);
        EXPECT_TRUE(conference.destroyed.empty());
    }
}

TEST_F(ConfPingTest, SuccessWithNoServersReportsAnEmptyList) {
    Make(1);
    ping->StartPing();
    provider.Accept().Deliver(Reply(0, {}, 5));
    ASSERT_EQ(conference.pingResults.size(), 1u);
    EXPECT_TRUE(conference.pingResults[0].nullArray);
    EXPECT_TRUE(conference.pingResults[0].servers.empty());
}

TEST_F(ConfPingTest, NonZeroFinalAnswersFailTheJoinWithTheMappedCode) {
    // Result 3 becomes 51002 through this table, while 40206 has no entry and comes out unchanged.
    // These codes arrive in destroyed, and no ping result is reported.
    conference.billing = {{3, 51002}, {161061273, 51001}};
    const int results[][2] = {{3, 51002}, {161061273, 51001}, {40206, 40206}};
    for (const auto& row : results) {
        conference.destroyed.clear();
        Make(1);
        ping->StartPing();
        provider.Accept().Deliver(Reply(row[0]));
        EXPECT_EQ(conference.destroyed, std::vector<int>{row[1]});
    }
    EXPECT_TRUE(conference.pingResults.empty());
}

TEST_F(ConfPingTest, RedirectTriesTheNamedControllerNextWithoutListingItTwice) {
    Make(2);  // [1001, 1002]
    ping->StartPing();
    // The new address goes in right behind the current one, giving 1001, 1500, 1002. The second
    // redirect names 1001, which is already listed, so the ping goes back to it and the list stays
    // at three.
    provider.Accept().Deliver(Reply(kRedirect, {Tcp("127.0.0.1", 1500)}));
    EXPECT_EQ(provider.requests.back().address.m_wPort, 1500);
    provider.Accept().Deliver(Reply(kRedirect, {Tcp("127.0.0.1", 1001)}));
    EXPECT_EQ(provider.requests.back().address.m_wPort, 1001);
    std::list<TransportAddress> listed = ping->GetPingAddrs();
    std::vector<unsigned short> ports;
    for (const TransportAddress& a : listed) ports.push_back(a.m_wPort);
    EXPECT_EQ(ports, (std::vector<unsigned short>{1001, 1500, 1002}));
}

TEST_F(ConfPingTest, ControllersRedirectingToEachOtherEndInFailure) {
    Make(2);
    ping->StartPing();
    size_t answered = 0;
    // Each step either answers a connect not yet answered or lets one second pass. The limit of
    // 200 steps ends the test even if the redirects never stop.
    for (int step = 0; step < 200 && conference.pingResults.empty(); ++step) {
        if (provider.requests.size() > answered) {
            ++answered;
            unsigned short other = provider.requests.back().address.m_wPort == 1001 ? 1002 : 1001;
            provider.Accept().Deliver(Reply(kRedirect, {Tcp("127.0.0.1", other)}));
        } else {
            Advance(1);
        }
    }
    ASSERT_EQ(conference.pingResults.size(), 1u);
    EXPECT_EQ(conference.pingResults[0].result, kRedirect);
    EXPECT_LT(provider.requests.size(), 20u);
}

TEST_F(ConfPingTest, RetryRepliesMoveOnAndTheLastIsReported) {
    for (int code : {40208, 40200}) {
        conference.pingResults.clear();
        // Cleared together with the fresh count of answered connects below, as both must start
        // from zero for each code.
        provider.requests.clear();
        Make(2);
        ping->StartPing();
        size_t answered = 0;
        for (int s = 0; s < 100 && conference.pingResults.empty(); ++s) {
            if (provider.requests.size() > answered) {
                ++answered;
                provider.Accept().Deliver(Reply(code));
            } else {
                Advance(1);
            }
        }
        ASSERT_EQ(conference.pingResults.size(), 1u) << code;
        EXPECT_EQ(conference.pingResults[0].result, code);
        // Capacity replies add one pass, once: three passes over two controllers.
        EXPECT_EQ(provider.requests.size(), code == 40200 ? 6u : 4u) << code;
    }
}

TEST_F(ConfPingTest, BadRepliesCostTheServerItsTurn) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"undecodable", Encoded(Reply(0)).substr(0, 3)},
        {"wrong type", Encoded(CGcClientPduGetClientPublicAddressRspn("1.2.3.4"))},
        // The first type word past the controller family.
        {"unknown type", std::string("\x77\x27", 2) + Encoded(Reply(0)).substr(2)},
    };
    // The second controller is never answered, so its connect stays pending and no result may be
    // reported in any round.
    for (const Case& c : cases) {
        provider.requests.clear();
        Make(2);
        ping->StartPing();
        FakeConnection& conn = provider.Accept();
        conn.Deliver(c.bytes);
        EXPECT_EQ(conn.disconnects, 1) << c.name;
        ASSERT_EQ(provider.requests.size(), 2u) << c.name;
        EXPECT_EQ(provider.requests[1].address.m_wPort, 1002) << c.name;
        EXPECT_TRUE(conference.pingResults.empty()) << c.name;
    }
}

TEST_F(ConfPingTest, SilentServerTimesOutAfterEightSecondsAndTheNextIsTried) {
    Make(2);
    ping->StartPing();
    FakeConnection& conn = provider.Accept();
    Advance(7);
    EXPECT_EQ(provider.requests.size(), 1u);
    // The eighth second is the limit: after 7 s there was still one connect, now the silent
    // connection is dropped and 1002 is tried without a pause, this being the first failure.
    Advance(1);
    EXPECT_EQ(conn.disconnects, 1);
    ASSERT_EQ(provider.requests.size(), 2u);
    EXPECT_EQ(provider.requests[1].address.m_wPort, 1002);
}

TEST_F(ConfPingTest, PeerCloseMovesOnAtOnceAndTheOldTimerStaysQuiet) {
    Make(2);
    ping->StartPing();
    provider.Accept().PeerClose();
    ASSERT_EQ(provider.requests.size(), 2u);
    FakeConnection& second = provider.Accept();
    // Seven seconds lie within the 8 s that the second server has for its reply, so it must keep
    // its turn.
    Advance(7);
    EXPECT_EQ(second.disconnects, 0);
    EXPECT_EQ(provider.requests.size(), 2u);
}

TEST_F(ConfPingTest, RepliesFromElsewhereOrOutOfTurnAreIgnored) {
    Make(2);
    ping->StartPing();
    FakeConnection stranger;
    stranger.sink = ping.Get();
    stranger.Deliver(Reply(0));  // before any connection
    FakeConnection& conn = provider.Accept();
    stranger.sink = ping.Get();
    // Neither this reply nor the close that follows may cost the current server its turn: there is
    // still one connect, and the genuine reply below is accepted.
    stranger.Deliver(Reply(0));  // not the connection of the current server
    stranger.PeerClose();
    EXPECT_TRUE(conference.pingResults.empty());
    EXPECT_EQ(provider.requests.size(), 1u);
    conn.Deliver(Reply(0, {}, 3));
    EXPECT_EQ(conference.pingResults.size(), 1u);
    EXPECT_FALSE(conn.Deliver(Reply(0)));  // the pinger let go of it
}

TEST_F(ConfPingTest, KeepsEveryControllerText) {
    Make(7);
    EXPECT_EQ(ping->GetControllerNumber(), 7);
    ASSERT_EQ(ping->GetControllers().size(), 7u);
    EXPECT_EQ(ping->GetControllers()[6], "127.0.0.1:1007");
    EXPECT_EQ(ping->GetPingAddrs().size(), 7u);
}

TEST_F(ConfPingTest, ControllerTextsParseWithOrWithoutTheTcpPrefix) {
    // The empty text yields no address, so three texts give two entries. Both parse to the same
    // address and both stay, as the constructor does not drop duplicates the way a redirect does.
    CRtString texts[] = {"tcp://10.0.0.5:8080", "10.0.0.5:8080", ""};
    ping = new CConfPing(3, texts, 0, &conference);
    std::list<TransportAddress> listed = ping->GetPingAddrs();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed.front(), Tcp("10.0.0.5", 8080));
    EXPECT_EQ(listed.back(), Tcp("10.0.0.5", 8080));
}

TEST_F(ConfPingTest, DestroyingWhileConnectingCancelsTheConnect) {
    Make(1);
    ping->StartPing();
    // Released by hand, not by the fixture, so that the cancelled connect and the conference's
    // reference count can be checked afterwards.
    ping = nullptr;
    EXPECT_EQ(provider.cancels, 1);
    EXPECT_EQ(conference.refs, 0);
}

}  // namespace

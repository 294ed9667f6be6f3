/*
 * Runs the speed ping manager against loopback servers with set delays and checks the single
 * report it makes, a list of the servers that answered with the fastest first. A pass ends when
 * the last server has answered or its time is up, and further passes follow, up to four, while no
 * server is under the threshold. A server gets one connection per pass, so the tests read the
 * number of passes from Connections(). The manager lives on the network thread, while the test
 * thread waits on the sink.
 */
#include "util/confcli/CSpeedPingMgr.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/SpeedPingLoopback.h"
#include "support/TestPingPeers.h"

using namespace speedtest;

namespace {

const unsigned kThreshold = 100;

// A manager over the given servers, made, started and finally released on the network thread.
class SpeedPingMgrTest : public ::testing::Test {
protected:
    int Start(const std::vector<CRtString>& aServers, int aPassMs = 1000,
              unsigned aThreshold = kThreshold, unsigned aRecordFlag = 0) {
        int rv = -1;
        OnNetwork([&] {
            // The pass time goes in as microseconds with zero seconds, so 300 ms becomes 300000.
            mgr = new CSpeedPingMgr(sink, aServers, CRtTimeValue(0, aPassMs * 1000), aThreshold,
                                    "203.0.113.7", "IsFirst", aRecordFlag);
            rv = mgr->Start();
        });
        return rv;
    }
    void TearDown() override {
        // The manager uses the sink, so it is released here, on its own thread, before the
        // fixture's members are destroyed.
        OnNetwork([&] { mgr = nullptr; });
    }
    std::vector<PingServerSpeed> OnlyReport() {
        EXPECT_TRUE(sink.WaitForReport());
        std::vector<std::vector<PingServerSpeed>> reports = sink.Reports();
        // A second report would be a fault of its own, so the count is checked before the first is
        // returned. With none, the caller gets an empty list.
        EXPECT_EQ(reports.size(), 1u);
        return reports.empty() ? std::vector<PingServerSpeed>() : reports[0];
    }

    RecordingSpeedSink sink;
    CRtAutoPtr<CSpeedPingMgr> mgr;
};

TEST_F(SpeedPingMgrTest, FastestOfThreeServersComesFirstAsSoonAsAllAnswered) {
    TestPingServer slow(150), fast(10), middle(60);
    auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(Start({slow.Address(), fast.Address(), middle.Address()}, 5000), RT_OK);
    std::vector<PingServerSpeed> speeds = OnlyReport();
    ASSERT_EQ(speeds.size(), 3u);
    EXPECT_EQ(speeds[0].m_strServerAddr, fast.Address());
    EXPECT_EQ(speeds[1].m_strServerAddr, middle.Address());
    EXPECT_EQ(speeds[2].m_strServerAddr, slow.Address());
    // The server holds its answer back for 150 ms, so the measured speed cannot be lower. That is
    // over the threshold of 100, yet the server is listed: one fast server ends the passes, and
    // slower ones stay in the report.
    EXPECT_GE(speeds[2].m_dwSpeed, 150u);
    EXPECT_LT(speeds[0].m_dwSpeed, kThreshold);
    // One pass, ended by the last answer rather than the five-second time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(fast.Connections(), 1);
}

TEST_F(SpeedPingMgrTest, DeadServerCostsOnlyThePassTimeOut) {
    TestPingServer fast(5);
    CRtString dead = DeadAddress();
    // The dead address cannot answer, so the pass lasts its full 300 ms. The other server is under
    // the threshold by then, so no second pass follows and the dead one is left out of the list.
    ASSERT_EQ(Start({dead, fast.Address()}, 300), RT_OK);
    std::vector<PingServerSpeed> speeds = OnlyReport();
    ASSERT_EQ(speeds.size(), 1u);
    EXPECT_EQ(speeds[0].m_strServerAddr, fast.Address());
    EXPECT_EQ(fast.Connections(), 1);
}

TEST_F(SpeedPingMgrTest, TooSlowServersAreMeasuredFourTimesAndStillReported) {
    TestPingServer a(40), b(60);
    // A threshold of 30 is below both delays, 40 and 60, so four passes run before the manager
    // reports what it measured, still in order of speed.
    ASSERT_EQ(Start({a.Address(), b.Address()}, 2000, 30), RT_OK);
    std::vector<PingServerSpeed> speeds = OnlyReport();
    ASSERT_EQ(speeds.size(), 2u);
    EXPECT_EQ(speeds[0].m_strServerAddr, a.Address());
    EXPECT_EQ(a.Connections(), 4);
    EXPECT_EQ(b.Connections(), 4);
}

TEST_F(SpeedPingMgrTest, NoAnswerInAnyPassReportsAnEmptyList) {
    TestPingServer silent;
    silent.SetSilent(true);
    // Four passes of 100 ms go by unanswered, and the sink must still hear, with an empty list,
    // after about 0.4 seconds.
    ASSERT_EQ(Start({silent.Address(), DeadAddress()}, 100), RT_OK);
    EXPECT_TRUE(OnlyReport().empty());
    EXPECT_EQ(silent.Connections(), 4);
}

TEST_F(SpeedPingMgrTest, ResultForAServerNotPingedIsNotCountedAsAnAnswer) {
    TestPingServer silent;
    silent.SetSilent(true);
    ASSERT_EQ(Start({silent.Address()}, 50), RT_OK);
    // Counted, it would end the pass at once with a fast stranger at the top.
    OnNetwork([&] { mgr->OnResult("127.0.0.1:1", 1); });
    EXPECT_TRUE(OnlyReport().empty());
    // Four connections show that the stray result did not cut the passes short.
    EXPECT_EQ(silent.Connections(), 4);
}

TEST_F(SpeedPingMgrTest, RepeatedEchoCountsOnceSoTheOtherServerIsAwaited) {
    TestPingServer chatty(5), other(80);
    // If echoes were counted instead of servers, the second echo from chatty would make two
    // answers for two servers, and the pass would end before the other's 80 ms were over.
    chatty.SetEchoes(3);
    ASSERT_EQ(Start({chatty.Address(), other.Address()}, 5000), RT_OK);
    std::vector<PingServerSpeed> speeds = OnlyReport();
    ASSERT_EQ(speeds.size(), 2u);
    EXPECT_EQ(speeds[0].m_strServerAddr, chatty.Address());
    EXPECT_EQ(speeds[1].m_strServerAddr, other.Address());
}

TEST_F(SpeedPingMgrTest, RecordFlagSendsTheMeasurementBackToTheServer) {
    TestPingServer server(5);
    ASSERT_EQ(Start({server.Address()}, 2000, kThreshold, 1), RT_OK);
    std::vector<PingServerSpeed> speeds = OnlyReport();
    ASSERT_EQ(speeds.size(), 1u);
    CRtString expected = "IsFirst|203.0.113.7|" + std::to_string(speeds[0].m_dwSpeed) + "ms";
    // The record travels to the server by itself and may arrive after the report, so it is
    // awaited.
    ASSERT_TRUE(WaitUntil([&] { return !server.Records().empty(); }));
    EXPECT_EQ(server.Records()[0], expected);
}

TEST(SpeedOrder, EqualToTheThresholdIsTooSlow) {
    EXPECT_TRUE(SpeedOk(99, 100));
    EXPECT_FALSE(SpeedOk(100, 100));
    EXPECT_TRUE(SpeedNotOk(100, 100));
    // The second speed would be -16 as a signed number, and 5 minus it wraps to 21, so a signed
    // comparison or a subtraction would put the slow server first.
    PingServerSpeed fast{"a", 5}, slow{"b", 0xFFFFFFF0u};
    EXPECT_TRUE(fast < slow);
}

}  // namespace

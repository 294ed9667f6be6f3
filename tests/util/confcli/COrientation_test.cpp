/*
 * Checks the result, public address, area and server that an orientation reports to its
 * conference, both for the first to join, which chooses among ping servers, and for a later one,
 * which tests the server chosen before. The tests skip the controller ping and feed its outcome
 * straight into OnPingSuccess or OnPingFailure; a success may then start a speed ping against
 * loopback servers. The fixture's helpers do this on the network thread and keep a reference to
 * the orientation, since the report can come long after the call has returned.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/PingTestDoubles.h"
#include "support/SpeedPingLoopback.h"
#include "support/TestPingPeers.h"
#include "util/confcli/COrientationFirst.h"
#include "util/confcli/COrientationNonFirst.h"

using namespace pingtest;
using namespace speedtest;

namespace {

// Speed limit in milliseconds: the test servers that delay by 5 or 60 stay below it, so a test
// that needs slow servers passes a smaller limit.
const unsigned kThreshold = 100;
const CRtString kController[] = {"127.0.0.1:1001"};

// Orientations over a fake conference, made, driven and released on the network thread, where
// their speed pings connect to test ping servers on 127.0.0.1.
class OrientationTest : public ::testing::Test {
protected:
    void First(const IspPingServersInfo& aIsp, unsigned aThreshold = kThreshold) {
        OnNetwork([&] {
            CRtAutoPtr<CConfPingFirst> ping = new CConfPingFirst(1, kController, 0, &conference);
            CRtAutoPtr<COrientationFirst> first =
                new COrientationFirst(&conference, ping.Get(), aThreshold, 0);
            // Set before OnPingSuccess, which starts the speed ping. The pass time is 200000
            // microseconds, so even four unanswered passes take about 0.8 seconds, well inside the
            // eight that Report waits.
            first->SetSpeedPassTime(CRtTimeValue(0, 200000));
            first->OnPingSuccess("203.0.113.7", aIsp);
            // Keeps the orientation alive after the local pointers go. When a test calls this
            // again, the assignment also lets go of the previous orientation, on the network
            // thread.
            orientation = first.Get();
        });
    }
    void NonFirst(const CRtString& aPubAddr, const CRtString& aPingSvr, const CRtString& aArea) {
        OnNetwork([&] {
            CRtAutoPtr<CConfPingNonFirst> ping =
                new CConfPingNonFirst(1, kController, 0, &conference);
            // The fixed address is the one known from the earlier join, and aPubAddr is what the
            // ping finds now; the orientation compares the two.
            CRtAutoPtr<COrientationNonFirst> later = new COrientationNonFirst(
                &conference, ping.Get(), kThreshold, "203.0.113.7", aPingSvr, aArea, 0);
            later->SetSpeedPassTime(CRtTimeValue(0, 200000));
            later->OnPingSuccess(aPubAddr);
            orientation = later.Get();
        });
    }
    // The one report, once it has come.
    FakeConference::OrientReport Report() {
        EXPECT_TRUE(WaitUntil([&] { return Reports().size() > 0; }, std::chrono::seconds(8)));
        std::vector<FakeConference::OrientReport> reports = Reports();
        EXPECT_EQ(reports.size(), 1u);
        // With no report, a placeholder is returned, so that the caller's comparisons fail instead
        // of indexing an empty vector.
        return reports.empty() ? FakeConference::OrientReport{ORIENT_PING_FAILED, "?", "?", "?"}
                               : reports[0];
    }
    std::vector<FakeConference::OrientReport> Reports() {
        std::vector<FakeConference::OrientReport> copy;
        // The conference is written to on the network thread, so the reports are copied there and
        // examined on the test's thread.
        OnNetwork([&] { copy = conference.orientReports; });
        return copy;
    }
    void TearDown() override {
        OnNetwork([&] { orientation = nullptr; });
    }

    // The orientation holds a plain pointer to the conference, which is therefore declared first
    // and destroyed last.
    FakeConference conference;
    CRtAutoPtr<COrientation> orientation;
};

TEST_F(OrientationTest, ProviderWithoutPingServers) {
    // Neither provider has ping servers. The one called "other" still succeeds, with its own name
    // as the area, while a named provider gets ORIENT_NO_SERVER and empty fields.
    struct Case {
        const char* isp;
        OrientResult result;
        const char* pubAddr;
        const char* area;
    } cases[] = {{"other", ORIENT_SUCCESS, "203.0.113.7", "other"},
                 {"ISP-A", ORIENT_NO_SERVER, "", ""}};
    for (const Case& c : cases) {
        conference.orientReports.clear();
        First(Isp(c.isp, {}));
        FakeConference::OrientReport r = Report();
        EXPECT_EQ(r.result, c.result) << c.isp;
        EXPECT_EQ(r.pubAddr, c.pubAddr) << c.isp;
        EXPECT_EQ(r.area, c.area) << c.isp;
        EXPECT_EQ(r.svrAddr, "") << c.isp;
    }
}

TEST_F(OrientationTest, FastestPingServerNamesTheArea) {
    TestPingServer slow(60), fast(5);
    First(Isp("ISP-A", {PingServerInfo("A", slow.Address()), PingServerInfo("B", fast.Address()),
                        PingServerInfo("B2", fast.Address())}));
    FakeConference::OrientReport r = Report();
    EXPECT_EQ(r.result, ORIENT_SUCCESS);
    EXPECT_EQ(r.pubAddr, "203.0.113.7");
    EXPECT_EQ(r.area, "B");  // the first label of an address listed twice
    EXPECT_EQ(r.svrAddr, fast.Address());
    // One connection shows two things: an address listed twice is pinged once, and a pass with a
    // server under the limit is the last.
    EXPECT_EQ(fast.Connections(), 1);
}

TEST_F(OrientationTest, PingServersTooSlowInEveryPassGiveNoServer) {
    TestPingServer a(40), b(50);
    // The limit of 20 is below both delays, 40 and 50, so no pass yields a usable server. After
    // the fourth the orientation gives up, which is why the server sees four connections.
    First(Isp("ISP-A", {PingServerInfo("A", a.Address()), PingServerInfo("B", b.Address())}), 20);
    FakeConference::OrientReport r = Report();
    EXPECT_EQ(r.result, ORIENT_NO_SERVER);
    EXPECT_EQ(r.area, "");
    EXPECT_EQ(a.Connections(), 4);
}

TEST_F(OrientationTest, LaterJoin) {
    TestPingServer fast(5), silent;
    silent.SetSilent(true);
    // The first row names a fast server and still ends in ORIENT_PUBADDR_CHANGED: a changed
    // address outweighs the server's speed.
    struct Case {
        const char* name;
        CRtString pubAddr, pingSvr, area;
        OrientResult result;
    } cases[] = {
        {"address changed", "203.0.113.7X", fast.Address(), "A", ORIENT_PUBADDR_CHANGED},
        {"default area", "203.0.113.7", fast.Address(), "other", ORIENT_SUCCESS},
        {"last server still fast", "203.0.113.7", fast.Address(), "A", ORIENT_SUCCESS},
        {"last server silent", "203.0.113.7", silent.Address(), "A", ORIENT_TOO_SLOW},
    };
    for (const Case& c : cases) {
        // Report expects exactly one entry, so the previous row's report has to go first.
        OnNetwork([&] { conference.orientReports.clear(); });
        NonFirst(c.pubAddr, c.pingSvr, c.area);
        EXPECT_EQ(Report().result, c.result) << c.name;
    }
    // The last row alone uses this server, so these are the four passes of a single orientation.
    EXPECT_EQ(silent.Connections(), 4);
}

TEST_F(OrientationTest, PingFailureAndASpeedPingThatCannotStartAreReported) {
    OnNetwork([&] {
        CRtAutoPtr<CConfPingFirst> ping = new CConfPingFirst(1, kController, 0, &conference);
        CRtAutoPtr<COrientationFirst> first =
            new COrientationFirst(&conference, ping.Get(), kThreshold, 0);
        first->OnPingFailure();
        CRtAutoPtr<CConfPingNonFirst> ping2 = new CConfPingNonFirst(1, kController, 0, &conference);
        CRtAutoPtr<COrientationNonFirst> later = new COrientationNonFirst(
            &conference, ping2.Get(), kThreshold, "203.0.113.7", "127.0.0.1:1", "A", 0);
        later->OnPingFailure();
    });
    // There is no waiting here: both failures must have been reported by the time the next network
    // task runs.
    std::vector<FakeConference::OrientReport> reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].result, ORIENT_PING_FAILED);
    EXPECT_EQ(reports[1].result, ORIENT_PING_FAILED);

    // A thread the thread manager does not know gets no connectors: the speed ping cannot
    // start, and the join must still hear an answer.
    FakeConference local;
    std::thread foreign([&] {
        CRtAutoPtr<CConfPingFirst> ping = new CConfPingFirst(1, kController, 0, &local);
        CRtAutoPtr<COrientationFirst> first =
            new COrientationFirst(&local, ping.Get(), kThreshold, 0);
        first->OnPingSuccess("203.0.113.7", Isp("ISP-A", {PingServerInfo("A", "127.0.0.1:1")}));
        CRtAutoPtr<CConfPingNonFirst> ping2 = new CConfPingNonFirst(1, kController, 0, &local);
        CRtAutoPtr<COrientationNonFirst> later = new COrientationNonFirst(
            &local, ping2.Get(), kThreshold, "203.0.113.7", "127.0.0.1:1", "A", 0);
        later->OnPingSuccess("203.0.113.7");
    });
    // The orientations are released when the thread's function ends, so both reports must be made
    // inside OnPingSuccess. Joining first puts those writes before the reads below. The results
    // match those of servers that do not answer in time.
    foreign.join();
    ASSERT_EQ(local.orientReports.size(), 2u);
    EXPECT_EQ(local.orientReports[0].result, ORIENT_NO_SERVER);
    EXPECT_EQ(local.orientReports[1].result, ORIENT_TOO_SLOW);
}

}  // namespace

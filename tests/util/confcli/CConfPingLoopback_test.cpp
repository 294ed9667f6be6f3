#include <gtest/gtest.h>

#include <memory>

#include "CConfPing.h"
#include "COrientationFirst.h"
#include "PingTestDoubles.h"
#include "PlainTcpProvider.h"
#include "SpeedPingLoopback.h"
#include "TestPingPeers.h"

using namespace pingtest;
using namespace speedtest;

namespace {

// The conference ping over real plain TCP connections to test controllers on 127.0.0.1, on
// the network thread where the connectors call back.
class ConfPingLoopbackTest : public ::testing::Test {
protected:
    // The lambda uses this frame's variables by reference, so the code counts on OnNetwork
    // finishing it before it returns. A result of -1 means that the ping was never started.
    int Start(std::vector<CRtString> aControllers) {
        int rv = -1;
        OnNetwork([&] {
            ping = new CConfPing(static_cast<unsigned short>(aControllers.size()),
                                 aControllers.data(), 0, &conference);
            ping->SetConnProvider(provider.get());
            rv = ping->StartPing();
        });
        return rv;
    }
    std::vector<FakeConference::PingResult> Results() {
        std::vector<FakeConference::PingResult> copy;
        OnNetwork([&] { copy = conference.pingResults; });
        return copy;
    }
    // Waits for the first report, then checks that it is the only one so far. With no report it
    // returns a filler with result -1, so the caller's own checks fail instead of reading past the
    // end of an empty vector.
    FakeConference::PingResult OnlyResult() {
        EXPECT_TRUE(WaitUntil([&] { return !Results().empty(); }, std::chrono::seconds(10)));
        std::vector<FakeConference::PingResult> results = Results();
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? FakeConference::PingResult{-1, 0, {}, true, {}} : results[0];
    }
    void TearDown() override {
        // The ping was handed a bare pointer to the provider, so it is released first, on the
        // thread where its callbacks run.
        OnNetwork([&] {
            ping = nullptr;
            provider.reset();
        });
    }

    FakeConference conference;
    std::unique_ptr<PlainTcpProvider> provider{new PlainTcpProvider};
    CRtAutoPtr<CConfPing> ping;
};

TEST_F(ConfPingLoopbackTest, DeadControllerIsSkippedAndTheAnswerNamesTheServers) {
    TestControllerServer live;
    live.AnswerConfPing(0, 7, {TransportAddress("0.0.0.0", 1234, NET_PROTOCOL_TCP)},
                        TransportAddress("127.0.0.1", 99, NET_PROTOCOL_TCP));
    ASSERT_EQ(Start({DeadAddress(), live.Address()}), RT_OK);
    FakeConference::PingResult r = OnlyResult();
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.serverID, 7u);
    ASSERT_EQ(r.servers.size(), 1u);
    EXPECT_EQ(r.servers[0].m_strHost, "127.0.0.1");
    EXPECT_EQ(r.servers[0].m_wPort, 1234);
}

TEST_F(ConfPingLoopbackTest, RedirectIsFollowedToTheNamedController) {
    TestControllerServer redirecting, target;
    redirecting.AnswerConfPing(40101, 0, {target.TcpAddress()}, TransportAddress());
    target.AnswerConfPing(0, 9, {}, TransportAddress());
    ASSERT_EQ(Start({redirecting.Address()}), RT_OK);
    EXPECT_EQ(OnlyResult().serverID, 9u);
    EXPECT_EQ(target.Connections(), 1);
}

TEST_F(ConfPingLoopbackTest, UndecodableReplyMovesOnToTheNextController) {
    TestControllerServer broken, live;
    broken.SetBehaviour(10111, TestControllerServer::UNDECODABLE);
    live.AnswerConfPing(0, 3, {}, TransportAddress());
    ASSERT_EQ(Start({broken.Address(), live.Address()}), RT_OK);
    EXPECT_EQ(OnlyResult().serverID, 3u);
}

TEST_F(ConfPingLoopbackTest, FirstJoinOrientationTakesTheAreaOfTheFastPingServer) {
    TestControllerServer controller;
    // The echo delays lie on either side of the 100 passed to the orientation below: 150 is above
    // it, 5 is under it.
    TestPingServer slow(150), fast(5);
    IspPingServersInfo isp;
    isp.m_strIspName = "ISP-A";
    isp.m_servers = {PingServerInfo("A", slow.Address()), PingServerInfo("B", fast.Address())};
    controller.AnswerPublicAddress("203.0.113.7");
    controller.AnswerPingServers(isp);
    // Apart in time, so that the two replies do not share one read of the stream.
    controller.SetBehaviour(10117, TestControllerServer::ANSWER, 50);
    CRtAutoPtr<COrientationFirst> orientation;
    OnNetwork([&] {
        CRtString text = controller.Address();
        CRtAutoPtr<CConfPingFirst> first = new CConfPingFirst(1, &text, 0, &conference);
        first->SetConnProvider(provider.get());
        orientation = new COrientationFirst(&conference, first.Get(), 100, 0);
        EXPECT_EQ(orientation->Go(), RT_OK);
    });
    std::vector<FakeConference::OrientReport> reports;
    EXPECT_TRUE(WaitUntil(
        [&] {
            OnNetwork([&] { reports = conference.orientReports; });
            return !reports.empty();
        },
        std::chrono::seconds(10)));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].result, ORIENT_SUCCESS);
    EXPECT_EQ(reports[0].pubAddr, "203.0.113.7");
    EXPECT_EQ(reports[0].area, "B");
    EXPECT_EQ(reports[0].svrAddr, fast.Address());
    EXPECT_EQ(controller.RequestTypes(), (std::vector<unsigned short>{10115, 10117}));
    // TearDown knows nothing of this local, so it is released here, while the controller, the ping
    // servers and the provider still exist.
    OnNetwork([&] { orientation = nullptr; });
}

}  // namespace

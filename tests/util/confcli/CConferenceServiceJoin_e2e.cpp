// Service-site joins and the ways a join ends before it reaches the server, through the test
// conference server's controller, ping servers on 127.0.0.1 and a relay that refuses.
#include <gtest/gtest.h>

#include <memory>

#include "Common/GcClientPdu/CGcClientPduConfPingRqst.h"
#include "support/ConferenceE2E.h"
#include "support/CuttingTcpRelay.h"
#include "support/LogCapture.h"
#include "support/PingTestDoubles.h"
#include "support/TestHome.h"
#include "support/TestPingPeers.h"
#include "support/TestProviderController.h"

namespace {

using namespace confe2e;

const unsigned short kConfPingRqst = 10111;
const char kPublicAddress[] = "203.0.113.7";
// Far above the ping servers' echo delays: a loaded machine must not make the fast one slow.
const unsigned kPatientThreshold = 2000;

CJoinInfo FirstServiceJoin() {
    return CJoinInfo(CJoinInfo::JOIN_MODE_SERVICE, CJoinInfo::CONF_TYPE_MAIN, "", "", "");
}

// The user area of the latest conference ping the controller read, "?" without one.
CRtString PingedArea(TestController& aController) {
    std::vector<unsigned short> types = aController.RequestTypes();
    for (size_t i = types.size(); i-- > 0;) {
        if (types[i] != kConfPingRqst) continue;
        CRtAutoPtr<CGcPduBase> pdu = aController.Request(i);
        if (!pdu.Get()) return "?";
        return static_cast<CGcClientPduConfPingRqst*>(pdu.Get())->GetUserArea();
    }
    return "?";
}

// The orientation measures the ping servers in real time: the clock stands until it has
// reported, so that a speed pass cannot end before the slower server has answered.
bool Oriented(Client& aClient) {
    return threadtest::WaitUntil([&] { return aClient.Status() != CONF_STATUS_ORIENTING; },
                                 std::chrono::seconds(20));
}

using ServiceJoinE2E = ConferenceE2E;

TEST_F(ServiceJoinE2E, FirstJoinPingsWithTheFasterServersAreaAndReportsIt) {
    TestPingServer slow(150), fast(5);
    server.Controller().AnswerPublicAddress(kPublicAddress);
    server.Controller().AnswerPingServers(pingtest::Isp(
        "ISP-A", {PingServerInfo("north", slow.Address()), PingServerInfo("south", fast.Address())}));
    Client a(601, kPatientThreshold);
    ASSERT_EQ(a.Join({server.ControllerAddress()}, FirstServiceJoin()), 0);
    ASSERT_TRUE(Oriented(a));
    ASSERT_TRUE(a.Joined());
    conftest::JoinConfirm join = a.sink.Joins()[0];
    EXPECT_EQ(join.result, 0);
    EXPECT_EQ(join.area, "south");
    EXPECT_EQ(join.pubAddr, kPublicAddress);
    EXPECT_EQ(join.pingSvrAddr, fast.Address());
    EXPECT_EQ(PingedArea(server.Controller()), "south");
    EXPECT_EQ(slow.Connections(), 1);
    EXPECT_EQ(fast.Connections(), 1);
    EXPECT_EQ(server.Enrolled("e2e-conf").size(), 1u);
}

TEST_F(ServiceJoinE2E, FirstJoinWithoutPingServersJoinsWithTheDefaultArea) {
    server.Controller().AnswerPublicAddress(kPublicAddress);
    server.Controller().AnswerPingServers(pingtest::Isp("ISP-A", {}));
    Client a(602, kPatientThreshold);
    ASSERT_EQ(a.Join({server.ControllerAddress()}, FirstServiceJoin()), 0);
    ASSERT_TRUE(Oriented(a));
    ASSERT_TRUE(a.Joined());
    EXPECT_EQ(a.sink.Joins()[0].result, 0);
    EXPECT_EQ(PingedArea(server.Controller()), "other");
    a.Run([&] { EXPECT_EQ(a.conf->GetRosterInfo().GetAreaCode(), "other"); });
}

// Whether the conference object of the user is gone: its destructor logs the user.
bool ConferenceDestroyed(LogCapture& aLog, unsigned aUser) {
    return threadtest::WaitUntil([&] {
        return aLog.InfoHas("CConference::~CConference, confID=e2e-conf,userID=" +
                            std::to_string(aUser));
    });
}

// The orientation lives on after the join; the conference must not live on with it.
TEST_F(ServiceJoinE2E, ServiceJoinedConferenceIsFreedWhenItsOwnerLetsItGo) {
    LogCapture log;
    server.Controller().AnswerPublicAddress(kPublicAddress);
    server.Controller().AnswerPingServers(pingtest::Isp("ISP-A", {}));
    {
        Client a(604, kPatientThreshold);
        ASSERT_EQ(a.Join({server.ControllerAddress()}, FirstServiceJoin()), 0);
        ASSERT_TRUE(Oriented(a));
        ASSERT_TRUE(a.Joined());
        ASSERT_EQ(a.sink.Joins()[0].result, 0);
        EXPECT_FALSE(log.InfoHas("CConference::~CConference"));
    }
    EXPECT_TRUE(ConferenceDestroyed(log, 604));
}

TEST_F(ServiceJoinE2E, LaterJoinFromAChangedPublicAddressEndsWith40102) {
    TestPingServer fast(5);
    server.Controller().AnswerPublicAddress(kPublicAddress);
    Client a(603, kPatientThreshold);
    ASSERT_EQ(a.Join({server.ControllerAddress()},
                     CJoinInfo(CJoinInfo::JOIN_MODE_SERVICE, CJoinInfo::CONF_TYPE_MAIN,
                               "198.51.100.9", "south", fast.Address())),
              0);
    ASSERT_TRUE(a.Joined());
    EXPECT_EQ(a.sink.Joins()[0].result, ConfJoinErr_PubAddrChanged);
    EXPECT_EQ(a.Status(), CONF_STATUS_IDLE);
    EXPECT_EQ(fast.Connections(), 0);
    EXPECT_EQ(server.Connections(), 0);
}

// How a join ends before it reaches the conference server: the report (or the refused call),
// its code and what GetJoinConferenceErrorInfo answers inside it.
TEST(JoinFailureE2E, JoinsThatNeverReachTheServerReportTheirCodeAndStage) {
    struct Row {
        const char* name;
        std::function<void(TestConfServer&)> script;
        bool noControllers;
        int code;          // reported, or returned by JoinConference when nothing is reported
        int errorInfo;     // GetJoinConferenceErrorInfo inside the report
        size_t addresses;  // the stage's addresses it names
    };
    const std::vector<Row> rows = {
        {"no controller", [](TestConfServer&) {}, true, RT_ERROR_FAILURE, 0, 0},
        {"empty server list",
         [](TestConfServer& s) { s.Controller().AnswerConfPing(0, 7, {}, TransportAddress()); },
         false, ConfJoinErr_ClientFailed, 0, 0},
        {"command connection refused", [](TestConfServer& s) { s.Relay()->SetRefusing(true); },
         false, ConfJoinErr_ClientFailed, 0, 1},
        {"billing code 3",
         [](TestConfServer& s) {
             s.Controller().AnswerConfPing(3, 7, {s.CommandAddress()}, s.CommandAddress());
         },
         false, 51002, RT_ERROR_INVALID_STATE, 0},
    };
    unsigned user = 610;
    for (const Row& row : rows) {
        FakeClock clock;
        Clock() = &clock;
        {
            TestConfServer::Options options;
            options.relay = true;
            TestConfServer server(options);
            ASSERT_NE(server.Relay(), nullptr) << row.name;
            row.script(server);
            Client c(++user);
            std::vector<CRtString> controllers;
            if (!row.noControllers) controllers.push_back(server.ControllerAddress());
            int joined = c.Join(controllers);
            if (row.noControllers) {
                EXPECT_EQ(joined, row.code) << row.name;
                EXPECT_TRUE(c.sink.Joins().empty()) << row.name;
            } else {
                EXPECT_EQ(joined, 0) << row.name;
                ASSERT_TRUE(c.Joined()) << row.name;
                std::vector<conftest::JoinConfirm> joins = c.sink.Joins();
                ASSERT_EQ(joins.size(), 1u) << row.name;
                EXPECT_EQ(joins[0].result, row.code) << row.name;
                EXPECT_EQ(joins[0].errorInfoResult, row.errorInfo) << row.name;
                EXPECT_FALSE(joins[0].pingStage) << row.name;
                EXPECT_EQ(joins[0].errorAddresses.size(), row.addresses) << row.name;
                if (row.addresses == 1) {
                    EXPECT_EQ(joins[0].errorAddresses.front().m_wPort,
                              server.CommandAddress().m_wPort)
                        << row.name;
                }
            }
            EXPECT_EQ(c.Status(), CONF_STATUS_IDLE) << row.name;
            // Nothing reached the server itself; only the refusing relay saw a connection.
            EXPECT_EQ(server.Connections(), 0) << row.name;
            EXPECT_EQ(server.Relay()->Carried(), 0u) << row.name;
            if (row.addresses == 1) {
                EXPECT_GE(server.Relay()->Accepted(), 1u) << row.name;
            }
            if (row.noControllers) {
                EXPECT_EQ(server.Controller().Connections(), 0) << row.name;
            }
        }
        DrainNetwork();
        Clock() = nullptr;
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    return RUN_ALL_TESTS();
}

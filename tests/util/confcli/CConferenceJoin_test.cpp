/*
 * Drives a conference through joining, leaving and losing its connection, and checks the status,
 * the requests sent and the reports to the sink. A successful join runs in a fixed order: Join
 * starts the ping, AnswerPing supplies the command servers, AcceptCommand opens the connection,
 * JoinResponse brings the enrolment request and EnrollResponse the report. The tests stop, refuse
 * or delay that chain at different points, and Advance moves the time for those that wait on a
 * limit. The last test leaves the harness aside and checks how conference objects are created and
 * shared.
 */
#include <gtest/gtest.h>

#include "Common/BrenSessionCommon/CBrenSvrJoinConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveConfRqstPdu.h"
#include "support/ConferenceHarness.h"
#include "support/FakeSDService.h"
#include "support/LogCapture.h"
#include "util/confcli/CConfProvider.h"

namespace {

using H = ConferenceHarness;

TEST(ConferenceJoin, BoxJoinReportsOnceAfterJoinAndEnrolRequests) {
    H h;
    ASSERT_EQ(h.createResult, 0);
    EXPECT_EQ(h.Join(), 0);
    EXPECT_EQ(h.Status(), CONF_STATUS_PINGING);
    h.AnswerPing({H::Tcp("127.0.0.1", 9100), H::Tcp("127.0.0.2", 9100)});
    std::vector<conftest::ConfProvider::Request> requests = h.provider.Requests();
    // The first request belongs to the ping; the second opens the command connection and offers
    // both server addresses at once.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].addresses.size(), 2u);
    EXPECT_EQ(requests[1].timeoutSec, 7);
    EXPECT_EQ(requests[1].sync, 1);
    EXPECT_EQ(requests[1].type, EVENT_TYPE_DATA);
    EXPECT_EQ(h.Status(), CONF_STATUS_CONNECTING);

    h.AcceptCommand();
    EXPECT_EQ(h.Status(), CONF_STATUS_JOIN_REQUEST);
    // 101 is the join request and 106 the enrolment request; the second goes out only after the
    // first has been accepted.
    EXPECT_EQ(h.command.SentTypes(), std::vector<unsigned short>{101});
    h.JoinResponse(0);
    EXPECT_EQ(h.command.SentTypes(), (std::vector<unsigned short>{101, 106}));
    EXPECT_EQ(h.Status(), CONF_STATUS_ENROLL_REQUEST);
    // An accepted join response is still no report. Telling the sink now would announce a
    // conference that enrolment can yet refuse.
    EXPECT_TRUE(h.sink.Joins().empty());
    h.EnrollResponse(0, 1);
    ASSERT_EQ(h.sink.Joins().size(), 1u);
    const conftest::JoinConfirm c = h.sink.Joins()[0];
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.node, H::Node());
    EXPECT_EQ(c.server, H::Server());
    EXPECT_EQ(c.top, H::TopServer());
    EXPECT_EQ(c.flag, 1u);
    EXPECT_EQ(c.pubAddr, "");
    EXPECT_EQ(h.Status(), CONF_STATUS_ENROLL_SUCCESS);
}

TEST(ConferenceJoin, SecondJoinWhileJoiningIsRefusedAndAcceptedAgainAfterReset) {
    H h;
    EXPECT_EQ(h.Join(), 0);
    EXPECT_EQ(h.Join(), RT_ERROR_INVALID_STATE);
    EXPECT_EQ(h.Get<int>([&] { return h.conf->ResetConference(1); }), 0);
    EXPECT_EQ(h.Status(), CONF_STATUS_IDLE);
    EXPECT_EQ(h.Join(), 0);
}

TEST(ConferenceJoin, PingThatCannotStartLeavesTheConferenceIdle) {
    H h;
    // An empty controller list gives the ping nothing to try. The failure is returned directly,
    // and the status must fall back to idle or the next Join would be refused as a second one.
    EXPECT_NE(h.Join({}), 0);
    EXPECT_EQ(h.Status(), CONF_STATUS_IDLE);
    EXPECT_EQ(h.Join(), 0);
}

TEST(ConferenceJoin, ServiceJoinNeitherFirstNorLaterIsABadArgument) {
    H h;
    CJoinInfo info(CJoinInfo::JOIN_MODE_SERVICE, CJoinInfo::CONF_TYPE_MAIN, "1.2.3.4", "", "");
    EXPECT_EQ(h.Join({"127.0.0.1:7001"}, CBrenRosterInfo(), info), RT_ERROR_INVALID_ARG);
    EXPECT_EQ(h.Status(), CONF_STATUS_IDLE);
}

// The data-connection candidates a join response leaves, the command host being 127.0.0.1.
struct DataAddressCase {
    const char* name;
    std::vector<TransportAddress> offered;
    std::vector<TransportAddress> expected;
};

// Offered addresses lend their port and protocol, while the host is taken from the command
// connection. For example, TCP port 9300 on one host and UDP port 9301 on another become the same
// ports and kinds on the command host. Repeats of a port and kind are dropped, order is kept, and
// the command address with port 9100 closes the list, so there is a candidate even when nothing
// was offered.
TEST(ConferenceJoin, DataAddressesFollowTheCommandHostThenEndWithTheCommandAddress) {
    const TransportAddress cmd = H::Tcp("127.0.0.1", 9100);
    const TransportAddress udp7("127.0.0.1", 9301, NET_PROTOCOL_UDP);
    const std::vector<DataAddressCase> cases = {
        {"same host, one per port and kind",
         {H::Tcp("127.0.0.1", 9300), udp7, H::Tcp("127.0.0.1", 9300)},
         {H::Tcp("127.0.0.1", 9300), udp7, cmd}},
        {"other hosts: command host with each port and kind",
         {H::Tcp("10.0.0.1", 9300), TransportAddress("10.0.0.2", 9301, NET_PROTOCOL_UDP)},
         {H::Tcp("127.0.0.1", 9300), udp7, cmd}},
        {"no addresses", {}, {cmd}},
        {"same port and kind on another host: only the first counts",
         {H::Tcp("10.0.0.1", 9300), H::Tcp("127.0.0.1", 9300)},
         {H::Tcp("127.0.0.1", 9300), cmd}},
    };
    for (const DataAddressCase& c : cases) {
        H h;
        h.JoinToEnrolled(c.offered);
        std::vector<TransportAddress> got =
            h.Get<std::vector<TransportAddress> >([&] { return h.conf->GetDataAddresses(); });
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// How a failed join is reported: code, order against the teardown and the error stage read
// inside the report.
TEST(ConferenceJoin, FailuresReportTheirCodeAndStage) {
    struct Case {
        const char* name;
        std::function<void(H&)> drive;
        int code;
        int errorInfo;  // GetJoinConferenceErrorInfo inside the report
        bool pingStage;
        size_t errorAddresses;
    };
    // The first two rows end for want of a command connection, and there the error information can
    // be read: ping stage false, with as many addresses as the ping answer gave, 2 and 0. In the
    // other rows it is RT_ERROR_INVALID_STATE even inside the report.
    const std::vector<Case> cases = {
        {"command connection refused",
         [](H& h) {
             h.Join();
             h.AnswerPing({H::Tcp("127.0.0.1", 9100), H::Tcp("127.0.0.2", 9100)});
             h.Run([&] { h.provider.Answer(nullptr, RT_ERROR_TIMEOUT); });
         },
         40100, 0, false, 2},
        {"empty server list",
         [](H& h) {
             h.Join();
             h.AnswerPing({});
         },
         40100, 0, false, 0},
        {"join refused",
         [](H& h) {
             h.Join();
             h.AnswerPing({H::Tcp("127.0.0.1", 9100)});
             h.AcceptCommand();
             h.JoinResponse(40207);
         },
         40207, RT_ERROR_INVALID_STATE, false, 0},
        {"enrolment refused",
         [](H& h) {
             h.Join();
             h.AnswerPing({H::Tcp("127.0.0.1", 9100)});
             h.AcceptCommand();
             h.JoinResponse(0);
             h.EnrollResponse(40301);
         },
         40301, RT_ERROR_INVALID_STATE, false, 0},
        {"billing code 3",
         [](H& h) {
             h.Join();
             h.AnswerPing({H::Tcp("127.0.0.1", 9100)}, 3);
         },
         51002, RT_ERROR_INVALID_STATE, false, 0},
        {"join response never comes",
         [](H& h) {
             h.Join();
             h.AnswerPing({H::Tcp("127.0.0.1", 9100)});
             h.AcceptCommand();
             // The limit for the join response lies between these two steps: after 299 seconds
             // nothing is reported, and at 301 the join has failed with 40205.
             h.Advance(299);
             EXPECT_TRUE(h.sink.Joins().empty());
             h.Advance(2);
         },
         40205, RT_ERROR_INVALID_STATE, false, 0},
        {"command connection cut while enrolling",
         [](H& h) {
             h.Join();
             h.AnswerPing({H::Tcp("127.0.0.1", 9100)});
             h.AcceptCommand();
             h.JoinResponse(0);
             h.Run([&] { h.command.PeerClose(); });
         },
         40100, RT_ERROR_INVALID_STATE, false, 0},
    };
    for (const Case& c : cases) {
        H h;
        // Asks for the error information from within the report, since by the time the driver
        // returns it is gone, as the last check of the loop shows.
        h.sink.errorInfo = [&h](bool& aPing, std::list<TransportAddress>& aAddresses) {
            return h.conf->GetJoinConferenceErrorInfo(aPing, aAddresses);
        };
        c.drive(h);
        std::vector<conftest::JoinConfirm> joins = h.sink.Joins();
        ASSERT_EQ(joins.size(), 1u) << c.name;
        EXPECT_EQ(joins[0].result, c.code) << c.name;
        EXPECT_EQ(joins[0].errorInfoResult, c.errorInfo) << c.name;
        if (c.errorInfo == 0) {
            EXPECT_EQ(joins[0].pingStage, c.pingStage) << c.name;
            EXPECT_EQ(joins[0].errorAddresses.size(), c.errorAddresses) << c.name;
        }
        // Reported after the teardown where the teardown comes first: no identifiers left.
        if (c.code != 40100 || std::string(c.name).find("cut") != std::string::npos) {
            // 40100 is shared by failures with and without a prior teardown, so the code cannot
            // decide alone and the word cut in the name picks out the lost connection.
            EXPECT_FALSE(joins[0].server.IsValid()) << c.name;
        }
        EXPECT_EQ(h.Status(), CONF_STATUS_IDLE) << c.name;
        bool ping = true;
        std::list<TransportAddress> addresses;
        EXPECT_EQ(h.Get<int>([&] { return h.conf->GetJoinConferenceErrorInfo(ping, addresses); }),
                  RT_ERROR_INVALID_STATE)
            << c.name;
    }
}

TEST(ConferenceJoin, PingThatRunsOutReportsThePingStageWithThePingedAddresses) {
    H h;
    h.sink.errorInfo = [&h](bool& aPing, std::list<TransportAddress>& aAddresses) {
        return h.conf->GetJoinConferenceErrorInfo(aPing, aAddresses);
    };
    h.Join({"127.0.0.1:7001", "127.0.0.1:7002"});
    // Refuses one connection attempt after another until the ping gives up. After a refusal it
    // moves the clock a second at a time until a new attempt or the report appears, at most 15
    // steps, so the test does not depend on the exact pause between attempts. The limit of 10
    // rounds keeps a ping that never ends from hanging the test.
    for (int connect = 0; connect < 10 && h.sink.Joins().empty(); ++connect) {
        size_t before = h.provider.Requests().size();
        h.Run([&] { h.provider.Answer(nullptr, RT_ERROR_TIMEOUT); });
        for (int s = 0; s < 15 && h.provider.Requests().size() == before &&
                        h.sink.Joins().empty();
             ++s)
            h.Advance(1);
    }
    ASSERT_EQ(h.sink.Joins().size(), 1u);
    EXPECT_EQ(h.sink.Joins()[0].result, 40100);
    EXPECT_EQ(h.sink.Joins()[0].errorInfoResult, 0);
    EXPECT_TRUE(h.sink.Joins()[0].pingStage);
    EXPECT_EQ(h.sink.Joins()[0].errorAddresses.size(), 2u);
    EXPECT_EQ(h.Status(), CONF_STATUS_IDLE);
}

TEST(ConferenceJoin, OrientationResultsPingOrEndTheJoin) {
    struct Row {
        const char* name;
        std::function<void(CConference&)> report;
        int joinResult;  // -1: the ping starts instead
        const char* area;
    };
    // Finding no area is no obstacle: the ping goes ahead with the area code other. Failed pings
    // end the join with 40100, as does a later join that is too slow, while a changed public
    // address gets its own code 40102.
    const std::vector<Row> rows = {
        {"first join found its area",
         [](CConference& c) { c.OnFirstResult(ORIENT_SUCCESS, "1.2.3.4", "north", "ps:1"); }, -1,
         "north"},
        {"first join without an area",
         [](CConference& c) { c.OnFirstResult(ORIENT_NO_SERVER, "", "", ""); }, -1, "other"},
        {"first join pings failed",
         [](CConference& c) { c.OnFirstResult(ORIENT_PING_FAILED, "", "", ""); }, 40100, ""},
        {"later join, public address changed",
         [](CConference& c) { c.OnNonFirstResult(ORIENT_PUBADDR_CHANGED); }, 40102, ""},
        {"later join too slow", [](CConference& c) { c.OnNonFirstResult(ORIENT_TOO_SLOW); },
         40100, ""},
    };
    for (const Row& row : rows) {
        H h;
        h.Run([&] {
            // Stored as a join would store them.
            CConfDetailInfo info;
            info.m_confID = "conf-1";
            CRtString controller = "127.0.0.1:7001";
            h.conf->JoinConference(info, CBrenRosterInfo(), 1, &controller, 0, 0, 0,
                                   CJoinInfo());
            // Takes the conference out of the ping that JoinConference began, so that a PINGING
            // status afterwards can come only from the result reported next.
            h.conf->ResetConference(0);
            row.report(*h.conf);
        });
        if (row.joinResult < 0) {
            EXPECT_EQ(h.Status(), CONF_STATUS_PINGING) << row.name;
            EXPECT_EQ(h.Get<CRtString>([&] { return h.conf->GetRosterInfo().GetAreaCode(); }),
                      row.area)
                << row.name;
        } else {
            ASSERT_EQ(h.sink.Joins().size(), 1u) << row.name;
            EXPECT_EQ(h.sink.Joins()[0].result, row.joinResult) << row.name;
            EXPECT_EQ(h.Status(), CONF_STATUS_IDLE) << row.name;
        }
    }
}

TEST(ConferenceJoin, BillingCodeEndsTheJoinWithoutAConnect) {
    H h;
    h.Join();
    h.AnswerPing({H::Tcp("127.0.0.1", 9100)}, 3);
    // The one request is the ping's own; a second would be the command connection, which a billing
    // error must prevent.
    EXPECT_EQ(h.provider.Requests().size(), 1u);
}

TEST(ConferenceJoin, HandleBillingErrMapsTheControllerCodes) {
    // Zero is no error: it returns 0 and reports nothing. The mapped controller codes turn into
    // 51001 to 51013, for instance 17 into 51003, and a code with no mapping such as 5 comes back
    // unchanged but still ends in a report.
    const std::vector<std::pair<int, int> > table = {
        {0, 0},         {161061273, 51001}, {3, 51002},         {17, 51003},
        {16777217, 51004}, {16777218, 51005}, {16781315, 51006}, {16781316, 51007},
        {16781317, 51008}, {16781318, 51009}, {16781319, 51010}, {16781320, 51011},
        {16781456, 51012}, {16781457, 51013}, {5, 5},
    };
    for (const auto& row : table) {
        H h;
        EXPECT_EQ(h.Get<int>([&] { return h.conf->HandleBillingErr(row.first); }), row.second)
            << row.first;
        EXPECT_EQ(h.sink.Joins().size(), row.second ? 1u : 0u) << row.first;
    }
}

TEST(ConferenceJoin, LossAfterEnrolmentIsALeaveWithTheClientCode) {
    H h;
    h.JoinToEnrolled();
    h.Run([&] { h.command.PeerClose(); });
    // The same cut before enrolment is reported as a failed join. Once enrolled, the sink has had
    // its join report, so the loss arrives as a leave, with 40100 and node 0.
    EXPECT_EQ(h.sink.Count("Leave(40100,0)"), 1u);
    EXPECT_EQ(h.Status(), CONF_STATUS_IDLE);
}

TEST(ConferenceJoin, LeaveSendsTheNormalReasonAndEndsOnTheResponse) {
    H h;
    h.JoinToEnrolled();
    EXPECT_EQ(h.Get<int>([&] { return h.conf->LeaveConference(12345, 0); }), 0);
    CRtAutoPtr<CBrenSvrPduBase> leave = TestConfServerPdu::Decode(h.command.LastOfType(103));
    ASSERT_TRUE(leave.Get());
    // The caller's 12345 does not travel; the request carries 40501.
    EXPECT_EQ(static_cast<CBrenSvrLeaveConfRqstPdu*>(leave.Get())->GetReason(), 40501);
    // Sending the request changes no status. The conference stays enrolled until the response
    // arrives, or until the time limit tested next runs out.
    EXPECT_EQ(h.Status(), CONF_STATUS_ENROLL_SUCCESS);
    h.Deliver(TestConfServerPdu::BuildLeaveResponse(H::Server(), H::Node()));
    EXPECT_EQ(h.sink.Count("LeaveConfirm"), 1u);
    EXPECT_EQ(h.Status(), CONF_STATUS_IDLE);
}

TEST(ConferenceJoin, UnansweredLeaveEndsAfterTenSeconds) {
    H h;
    h.JoinToEnrolled();
    h.Run([&] { h.conf->LeaveConference(40501, 0); });
    // Nine seconds must pass in silence and eleven must not, which places the limit between them
    // without testing the exact tick.
    h.Advance(9);
    EXPECT_EQ(h.sink.Count("LeaveConfirm"), 0u);
    h.Advance(2);
    EXPECT_EQ(h.sink.Count("LeaveConfirm"), 1u);
    EXPECT_EQ(h.Status(), CONF_STATUS_IDLE);
}

TEST(ConferenceJoin, LeaveWithTheDestroyReasonEndsAtOnceWithoutConfirmation) {
    FakeSDService service;
    H h;
    h.JoinToEnrolled();
    h.Run([&] { h.conf->LeaveConference(40505, 0); });
    EXPECT_EQ(h.command.CountOfType(103), 1u);
    EXPECT_EQ(service.stops, 1);
    EXPECT_EQ(h.Status(), CONF_STATUS_IDLE);
    // Eleven seconds would bring the confirmation of an unanswered ordinary leave, so the silence
    // shows that no such report is still pending on this path.
    h.Advance(11);
    EXPECT_EQ(h.sink.Count("LeaveConfirm"), 0u);
}

TEST(ConferenceJoin, LeaveBeforeEnrolmentEndsAtOnceAndALateEnrolmentIsIgnored) {
    H h;
    h.Join();
    h.AnswerPing({H::Tcp("127.0.0.1", 9100)});
    h.AcceptCommand();
    h.JoinResponse(0);
    h.Run([&] { h.conf->LeaveConference(40501, 0); });
    EXPECT_EQ(h.sink.Count("LeaveConfirm"), 1u);
    EXPECT_EQ(h.Status(), CONF_STATUS_IDLE);
    // A response already on its way may still arrive. In the idle state it must not bring a join
    // report for a conference that was left.
    h.EnrollResponse(0);
    EXPECT_TRUE(h.sink.Joins().empty());
}

TEST(ConferenceJoin, LeaveBeforeTheCommandConnectionSendsNothing) {
    H h;
    h.Join();
    EXPECT_EQ(h.Get<int>([&] { return h.conf->LeaveConference(40501, 0); }), 0);
    EXPECT_EQ(h.Status(), CONF_STATUS_PINGING);
}

TEST(ConferenceJoin, JoinResponseOutsideTheJoinRequestIsDropped) {
    H h;
    h.JoinToEnrolled();
    h.JoinResponse(0);
    // Handling the stray response would send a second 106, so the count has to stay at the one
    // from the join.
    EXPECT_EQ(h.command.CountOfType(106), 1u);
    EXPECT_EQ(h.Status(), CONF_STATUS_ENROLL_SUCCESS);
}

TEST(ConferenceJoin, NoLogLineHoldsTheConferencePassword) {
    H h;
    h.confPassword = "pw-never-logged-4711";
    // After the harness: its clock names the log file, which a capture must not see change.
    LogCapture log;
    h.JoinToEnrolled();
    // The lines come from the conference's thread: wait until the file shows them.
    EXPECT_TRUE(threadtest::WaitUntil([&] { return log.InfoHas("ConfInfo: ID=conf-1"); }));
    EXPECT_TRUE(log.InfoHas("CConference::JoinConference"));
    EXPECT_EQ(log.Info().find("pw-never-logged-4711"), std::string::npos);
    EXPECT_EQ(log.Error().find("pw-never-logged-4711"), std::string::npos);
}

// Objects are shared by conference id and user id. The second request differs in its number and
// sink, yet gets the first object with RT_ERROR_FOUND, so a caller must treat that code as a
// usable result; another user id gives a new object.
TEST(ConferenceProvider, SamePairGivesTheSameObjectAndBadArgumentsNone) {
    threadtest::TaskThread thread;
    conftest::RecordingConfSink sink, other;
    thread.Run([&] {
        IConference* first = nullptr;
        IConference* second = nullptr;
        IConference* third = nullptr;
        EXPECT_EQ(IConference::CreateInstance("c-9", CCmUserID(3, 1), 100, &sink, first), 0);
        EXPECT_EQ(IConference::CreateInstance("c-9", CCmUserID(3, 1), 50, &other, second),
                  RT_ERROR_FOUND);
        EXPECT_EQ(first, second);
        EXPECT_EQ(IConference::CreateInstance("c-9", CCmUserID(4, 1), 100, &sink, third), 0);
        EXPECT_NE(first, third);
        // A marker that is compared and never dereferenced. It must survive the three refused
        // calls, which shows that the output argument stays unwritten on failure.
        IConference* untouched = reinterpret_cast<IConference*>(0x1);
        EXPECT_EQ(IConference::CreateInstance("", CCmUserID(3, 1), 100, &sink, untouched),
                  RT_ERROR_INVALID_ARG);
        EXPECT_EQ(IConference::CreateInstance("c-9", CCmUserID(0, 1), 100, &sink, untouched),
                  RT_ERROR_INVALID_ARG);
        EXPECT_EQ(IConference::CreateInstance("c-9", CCmUserID(3, 1), 100, nullptr, untouched),
                  RT_ERROR_INVALID_ARG);
        EXPECT_EQ(untouched, reinterpret_cast<IConference*>(0x1));
        EXPECT_EQ(CConfProvider::Instance()->GetConference("c-9", CCmUserID(3, 1), 1), nullptr);
        EXPECT_EQ(CConfProvider::Instance()->GetConference("c-9", CCmUserID(3, 1), 0), nullptr);
        // first and second are one object held twice, so the extra hold is given back before
        // DestoryInstance is called on it.
        second->ReleaseReference();
        IConference::DestoryInstance(first);
        IConference::DestoryInstance(third);
        IConference::DestoryInstance(nullptr);
    });
}

}  // namespace

/*
 * Runs the conference manager against a local test site and a fake conference client, and checks
 * its return codes, the requests it sends and the events it passes on. A test usually sets the
 * site, logs in, queues site replies with SetNext and then calls the manager. On a join or leave
 * the manager puts its own relay in place of the client's sink; the relay forwards conference
 * events to the earlier sink and turns join and leave results into reports to the manager's sink.
 * Scheduling is answered on another thread, so those tests wait before they look.
 */
#include "conference/ConfApi/CConfManagerCore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "support/ConfManagerDoubles.h"
#include "support/LogCapture.h"
#include "support/TestConfSite.h"

namespace {

using confmanagertest::FakeConfClientComponent;
using confmanagertest::RecordingClientSink;
using confmanagertest::RecordingManagerSink;
using confmanagertest::TestManager;

// A conference that already runs, so that the manager joins rather than starts it; the site
// writes no end time as the first second of 1970.
const char kRunningConf[] =
    "<r><return>0</return><message><confId>77</confId><subject>Weekly</subject>"
    "<password>pw</password><hostName>host</hostName><startTime>2024-03-05T09:07:30</startTime>"
    "<endTime>1970-01-01T00:00:00</endTime><status>1</status><attendeeAmount>3</"
    "attendeeAmount><confType>302</confType>"
    "<needLogin>true</needLogin></message></r>";

class ManagerCore : public testing::Test {
protected:
    ManagerCore() : manager(new TestManager) {
        EXPECT_TRUE(site.Started());
        // Must be in place before the manager first joins or leaves, because the sink found then
        // becomes the relay's target.
        component.SetSink(&clientSink);
        manager->client = &component;
        manager->SetSink(&sink);
    }
    ~ManagerCore() override {
        // A reply may still be on its way on the worker thread and must not reach a manager that
        // is gone. One test has already reset the manager, hence the check.
        if (manager) confmanagertest::LetRepliesSettle(*manager);
        manager.reset();
        // TZ belongs to the whole process, so a zone set by one test would otherwise shift the
        // times of the next. tzset makes the C library notice the change.
        unsetenv("TZ");
        tzset();
    }
    // The space and the ampersand in the password only arrive intact if the request encodes them.
    // A failed ASSERT leaves just this helper, and the calling test runs on.
    void SetSiteAndLogin() {
        ASSERT_EQ(0, manager->SetSite(site.Url().c_str(), false));
        ASSERT_EQ(0, manager->Login("ann", "pa ss&word"));
    }

    TestConfSite site;
    RecordingManagerSink sink;
    RecordingClientSink clientSink;
    FakeConfClientComponent component;
    // Declared last because it points at the component and the sinks above, which have to outlive
    // it.
    std::unique_ptr<TestManager> manager;
};

TEST_F(ManagerCore, SiteAndLoginAnswerTheirCodesAndLogOffSendsNothingButForgetsTheUser) {
    // An unreachable site gives -6 and does not stop the next SetSite from working.
    EXPECT_EQ(-6, manager->SetSite("http://127.0.0.1:1", false));
    ASSERT_EQ(0, manager->SetSite(site.Url().c_str(), false));
    char name[8];
    memset(name, '#', sizeof(name));
    manager->GetSiteName(name, 6);
    // The name is followed by zeros up to the given 6 bytes; the last two keep their filling, so
    // nothing is written past the length.
    EXPECT_EQ(std::string("acme\0\0##", 8), std::string(name, 8));
    EXPECT_EQ(42, manager->GetSiteId());

    // The login counts add up over the rows. The empty user and password mean log-off, which
    // answers 0 without a request, so the count stays at 2.
    const struct {
        const char* user;
        const char* password;
        int result;
        size_t logins;  // login requests after the call
    } cases[] = {
        {"ann", "wrong", -3, 1},
        {"ann", "pa ss&word", 0, 2},
        {"", "", 0, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, manager->Login(c.user, c.password)) << c.user << "/" << c.password;
        EXPECT_EQ(c.logins, site.RequestsTo("cas/auth2")) << c.user << "/" << c.password;
    }
    // The join after the log-off goes out as a guest, not as the user who logged in.
    site.SetNext("getConfInfo", TestConfSite::Body(kRunningConf));
    manager->JoinConf("77", "", "Nick");
    ASSERT_EQ(1u, site.RequestsTo("joinConf"));
    EXPECT_NE("7", TestConfSite::Param(site.LastObjectOf("joinConf"), "userId"));
}

TEST_F(ManagerCore, TheRoleFlagsAreTheLoggedInUsersAndNobodysAfterLogOff) {
    SetSiteAndLogin();
    EXPECT_EQ(1, manager->GetLoginUserRole());
    EXPECT_EQ(0, manager->GetLoginUserMonitor());
    // The monitor flag is 0 for this user anyway, so only the role, going from 1 to 0, shows that
    // the user was forgotten.
    EXPECT_EQ(0, manager->Login("", ""));
    EXPECT_EQ(0, manager->GetLoginUserRole());
}

TEST_F(ManagerCore, SiteInfoCopiesExactlyTheGivenBytesAndSkipsANullBuffer) {
    ASSERT_EQ(0, manager->SetSite(site.Url().c_str(), false));
    char siteName[8], client[8], update[16], version[8];
    for (char* b : {siteName, client, version}) memset(b, '#', 8);
    memset(update, '#', sizeof(update));
    // The site name gets fewer bytes than it needs and the client name more. The last length goes
    // with the null buffer, which must be skipped although 4 is not zero.
    int siteLength = 2, clientLength = 8, updateLength = 16, versionLength = 3, extraLength = 4;
    manager->GetSiteInfo(siteName, siteLength, client, clientLength, update, updateLength, version,
                         versionLength, nullptr, extraLength);
    EXPECT_EQ("ac######", std::string(siteName, 8));
    // Unlike GetSiteName, no zeros follow the text: 4 of the 8 allowed bytes are written and no
    // terminator is added.
    EXPECT_EQ("Desk####", std::string(client, 8));
    EXPECT_EQ("http://up/######", std::string(update, 16));
    EXPECT_EQ("2.0#####", std::string(version, 8));
    // The lengths still hold what the caller passed, not the number of bytes copied; for the
    // update text that was 10 of 16.
    EXPECT_EQ(2, siteLength);
    EXPECT_EQ(16, updateLength);
}

TEST_F(ManagerCore, ConferenceInformationCopiesTheGivenLengthsAndPrintsLocalTimes) {
    ASSERT_EQ(0, manager->SetSite(site.Url().c_str(), false));
    // In a POSIX TZ string the sign is reversed: CST-8 is eight hours ahead of UTC, so 09:07 turns
    // into 17:07, and EST5 is five hours behind, giving 04:07. The printed month and day have no
    // leading zero, while the hour has one.
    const struct {
        const char* tz;
        const char* start;
        const char* end;
    } zones[] = {
        {"UTC0", "2024-3-5 09:07:30", "2024-3-5 10:07:30"},
        {"CST-8", "2024-3-5 17:07:30", "2024-3-5 18:07:30"},
        {"EST5", "2024-3-5 04:07:30", "2024-3-5 05:07:30"},
    };
    for (const auto& z : zones) {
        setenv("TZ", z.tz, 1);
        tzset();
        char subject[8], password[8], host[8], start[32], end[32];
        for (char* b : {subject, password, host}) memset(b, '#', 8);
        // Zeroed, and one byte longer than the length passed, so the text is terminated for
        // EXPECT_STREQ even if the copy adds no zero.
        memset(start, 0, sizeof(start));
        memset(end, 0, sizeof(end));
        // A host length of 0 must leave that buffer alone. The two -1 values show that attendees
        // and needLogin are really written.
        int subjectLength = 4, passwordLength = 8, hostLength = 0, startLength = 31, endLength = 31,
            attendees = -1, needLogin = -1;
        // A value that no reply here leads to, so an unwritten status would be noticed.
        ConfStatus status = static_cast<ConfStatus>(9);
        ASSERT_EQ(0, manager->GetConfInfoEx("123", subject, subjectLength, password, passwordLength,
                                            host, hostLength, start, startLength, end, endLength,
                                            status, attendees, needLogin))
            << z.tz;
        EXPECT_EQ("Week####", std::string(subject, 8));
        EXPECT_EQ("pw######", std::string(password, 8));
        EXPECT_EQ("########", std::string(host, 8));
        EXPECT_STREQ(z.start, start) << z.tz;
        EXPECT_STREQ(z.end, end) << z.tz;
        EXPECT_EQ(1, static_cast<int>(status));  // the site's 0: scheduled
        EXPECT_EQ(12, attendees);
        EXPECT_EQ(0, needLogin);
    }
}

TEST_F(ManagerCore, AnAbsentEndTimeLeavesItsBufferAndAnUnknownConferenceWritesNothing) {
    ASSERT_EQ(0, manager->SetSite(site.Url().c_str(), false));
    std::string withoutEnd(kRunningConf);
    // Has to match the text in kRunningConf exactly, or find returns npos and erase throws.
    const std::string endElement = "<endTime>1970-01-01T00:00:00</endTime>";
    withoutEnd.erase(withoutEnd.find(endElement), endElement.size());
    // Used up in this order, one per round: an end time at the epoch, no end time at all, and a
    // refusal.
    site.SetNext("getConfInfo", TestConfSite::Body(kRunningConf));
    site.SetNext("getConfInfo", TestConfSite::Body(withoutEnd));
    site.SetNext("getConfInfo", TestConfSite::Return(3));
    for (int round = 0; round < 3; ++round) {
        char subject[8], start[32], end[8];
        memset(subject, '#', sizeof(subject));
        memset(start, 0, sizeof(start));
        memset(end, '#', sizeof(end));
        int length = 8, startLength = 31, endLength = 8;
        ConfStatus status = static_cast<ConfStatus>(9);
        // The null password and host are skipped although their length is 8.
        int rv = manager->GetConfInfo("77", subject, length, nullptr, length, nullptr, length,
                                      start, startLength, end, endLength, status);
        EXPECT_EQ("########", std::string(end, 8)) << round;
        if (round < 2) {
            EXPECT_EQ(0, rv) << round;
            // The site's 1 comes out as 2, just as its 0 came out as 1 in the test above.
            EXPECT_EQ(2, static_cast<int>(status));
            EXPECT_NE('\0', start[0]);
        } else {
            // The refusal is reported as -1 and not as the site's 3, and the outputs keep their
            // earlier contents, including the status 9.
            EXPECT_EQ(-1, rv);
            EXPECT_EQ("########", std::string(subject, 8));
            EXPECT_EQ(9, static_cast<int>(status));
        }
    }
}

TEST_F(ManagerCore, JoinHandsTheSiteReplyUnchangedAndTheRecordChoosesJoinOrStart) {
    SetSiteAndLogin();
    const std::string reply =
        "<result><return>0</return><message><ps><p><n>ConfId</n><v>77</v>"
        "</p></ps></message></result>";
    // A status of 1 means join. With status 0 the type decides: 2 is joined as well, while 302 is
    // started.
    const struct {
        const char* name;
        const char* status;
        const char* confType;
        const char* route;
    } cases[] = {
        {"running", "1", "302", "joinConf"},
        {"second type", "0", "2", "joinConf"},
        {"scheduled", "0", "302", "startConf"},
    };
    for (const auto& c : cases) {
        component.Clear();
        site.SetNext("getConfInfo",
                     TestConfSite::Body(std::string("<r><return>0</return><message><confId>77"
                                                    "</confId><status>") +
                                        c.status + "</status><confType>" + c.confType +
                                        "</confType></message></r>"));
        site.SetNext(c.route, TestConfSite::Body(reply));
        // The site counts over the whole test and two rows use joinConf, so only the increase is
        // checked.
        size_t before = site.RequestsTo(c.route);
        EXPECT_EQ(0, manager->JoinConf("77", "secret", "Nick")) << c.name;
        EXPECT_EQ(before + 1, site.RequestsTo(c.route)) << c.name;
        // Comparing the full list also proves that the client was called once and with the reply
        // byte for byte.
        EXPECT_EQ(std::vector<std::string>{"JoinConference " + reply}, component.Texts()) << c.name;
    }
}

TEST_F(ManagerCore, AFailedJoinRequestEndsInMinusFiveAndNeverJoinsTheEarlierConference) {
    SetSiteAndLogin();
    site.SetNext("getConfInfo", TestConfSite::Body(kRunningConf));
    // A successful join first, so the manager has held a good reply that a later failure could
    // wrongly use again.
    ASSERT_EQ(0, manager->JoinConf("77", "", "Nick"));
    ASSERT_EQ(1u, component.Count());

    const struct {
        const char* name;
        TestConfSite::Answer info;
        TestConfSite::Answer join;
    } cases[] = {
        {"refused join", TestConfSite::Body(kRunningConf), TestConfSite::Return(-10)},
        {"site error", TestConfSite::Body(kRunningConf), TestConfSite::Answer{404, "", "x"}},
        {"unknown conference", TestConfSite::Return(3), TestConfSite::Body("unused")},
    };
    for (const auto& c : cases) {
        component.Clear();
        sink.Clear();
        site.SetNext("getConfInfo", c.info);
        site.SetNext("joinConf", c.join);
        // The different causes, among them the site's own -10, all become -5, both as the return
        // value and as the report to the sink.
        EXPECT_EQ(-5, manager->JoinConf("88", "", "Nick")) << c.name;
        EXPECT_EQ(0u, component.Count()) << c.name;
        EXPECT_EQ(std::vector<std::string>{"JoinConf -5"}, sink.Texts()) << c.name;
    }
}

TEST_F(ManagerCore, WithoutAConferenceClientTheJoinIsStillAskedForAndReportsMinusFive) {
    SetSiteAndLogin();
    // Removed only after the login, so the site requests work as usual and only the final step has
    // nobody to call.
    manager->client = nullptr;
    site.SetNext("getConfInfo", TestConfSite::Body(kRunningConf));
    EXPECT_EQ(-5, manager->JoinConf("77", "", "Nick"));
    EXPECT_EQ(1u, site.RequestsTo("joinConf"));
    // Without a client no leave event can ever arrive, so the manager reports the -5 itself.
    EXPECT_EQ(-5, manager->LeaveConf());
    EXPECT_EQ((std::vector<std::string>{"JoinConf -5", "LeaveConf -5"}), sink.Texts());
}

TEST_F(ManagerCore, TheConferenceInformationTextIsNotLoggedOnlyItsLength) {
    SetSiteAndLogin();
    site.SetNext("getConfInfo", TestConfSite::Body(kRunningConf));
    LogCapture log;
    manager->JoinConf("77", "", "Nick");
    // Proves that the log was captured during the join, so the missing password below means
    // something.
    EXPECT_TRUE(log.InfoHas("CConfManagerCore::JoinConf ConfInfo length:"));
    EXPECT_FALSE(log.InfoHas("<password>pw</password>"));
}

TEST_F(ManagerCore, TheRelayForwardsConferenceEventsAndKeepsJoinAndLeaveForTheManager) {
    SetSiteAndLogin();
    site.SetNext("getConfInfo", TestConfSite::Body(kRunningConf));
    manager->JoinConf("77", "", "Nick");
    // The join has put the relay in the client's place; the calls below are made on it as the
    // conference client would make them.
    IConfClientSink* relay = component.GetSink();
    ASSERT_NE(nullptr, relay);
    ASSERT_NE(&clientSink, relay);

    relay->OnRosterInfoUpdate(UPDATE_ROSTER_ADD, 9, "Bo", 2, 0x100);
    relay->OnUserRoleUpdate(9, 1);
    relay->OnUpdateUserPriviledge(USER_PRIVILEDGE_3, true);
    relay->OnRecordNotify(true);
    relay->OnBeginRecordFailed(false);
    relay->OnCallAtt(true, 5, 9);
    relay->OnCallingResponseAtt(9);
    relay->OnReconnectServer(2);
    relay->OnInvitePhoneConfirm("123", 3, true);
    relay->OnJoinConference(0);
    relay->OnLeaveConference(40500);
    // In call order, with 0x100 printed as 256. The join and leave results are missing here
    // because they go to the manager's sink instead.
    EXPECT_EQ((std::vector<std::string>{"Roster 0 9 Bo 256", "Role 9 1", "Priviledge 3 1",
                                        "RecordNotify 1", "BeginRecordFailed 0", "CallAtt 1 5 9",
                                        "CallingResponseAtt 9", "ReconnectServer 2",
                                        "InvitePhoneConfirm 123 1"}),
              clientSink.Texts());
    EXPECT_EQ((std::vector<std::string>{"JoinConf 0", "LeaveConf 40500"}), sink.Texts());

    // Without a manager sink the results are dropped.
    manager->SetSink(nullptr);
    relay->OnJoinConference(0);
    relay->OnLeaveConference(0);
    // Still the two entries from before the sink was taken away.
    EXPECT_EQ(2u, sink.Count());
}

TEST_F(ManagerCore, ASinkSetLaterIsReplacedAtTheNextLeaveAndNeverBecomesTheTarget) {
    SetSiteAndLogin();
    site.SetNext("getConfInfo", TestConfSite::Body(kRunningConf));
    manager->JoinConf("77", "", "Nick");
    IConfClientSink* relay = component.GetSink();
    RecordingClientSink later;
    // Pushes the relay out of the component, as an application does that sets its sink after
    // joining.
    component.SetSink(&later);
    EXPECT_EQ(0, manager->LeaveConf());
    // The same relay object comes back and keeps its first target, so the event below reaches
    // clientSink. It also means the component no longer points at the local sink when this test
    // ends.
    EXPECT_EQ(relay, component.GetSink());
    relay->OnUserRoleUpdate(3, 2);
    EXPECT_EQ(0u, later.Count());
    EXPECT_EQ(std::vector<std::string>{"Role 3 2"}, clientSink.Texts());
    EXPECT_EQ("LeaveConference 0", component.Texts().back());
}

TEST_F(ManagerCore, ARelayWithoutATargetDropsForwardedEvents) {
    // Done before the first join or leave, so the relay finds no sink to take as its target.
    component.SetSink(nullptr);
    SetSiteAndLogin();
    EXPECT_EQ(0, manager->LeaveConf());
    IConfClientSink* relay = component.GetSink();
    ASSERT_NE(nullptr, relay);
    relay->OnRosterInfoUpdate(UPDATE_ROSTER_REMOVE, 1, "x", 1, 0);
    relay->OnCallAtt(false, 0, 1);
    relay->OnLeaveConference(7);
    // The successful LeaveConf call reports nothing by itself; the 7 from the client's event is
    // the only result the sink sees, and it needs no target.
    EXPECT_EQ(std::vector<std::string>{"LeaveConf 7"}, sink.Texts());
}

TEST_F(ManagerCore, TheComponentGetsItsSinkBackWhenTheManagerGoes) {
    // Works without a site or a login and is enough to put the relay in place.
    manager->LeaveConf();
    ASSERT_NE(&clientSink, component.GetSink());
    manager.reset();
    // The component lives on after the manager, so without this it would go on calling the relay.
    EXPECT_EQ(&clientSink, component.GetSink());
}

TEST_F(ManagerCore, SchedulingSendsTheFixedValuesAndStoresNoPassword) {
    SetSiteAndLogin();
    EXPECT_EQ(0, manager->ScheduleImmediatelyConf("Standup", "s3cret", 99, 45, 12));
    // The reply comes on another thread. Once it is here, the request has certainly been recorded
    // and can be read.
    ASSERT_TRUE(sink.WaitForText("Schedule 0 900"));
    std::string object = site.LastObjectOf("getConf");
    EXPECT_EQ("Standup", TestConfSite::Param(object, "conferenceName"));
    EXPECT_EQ("45", TestConfSite::Param(object, "duration"));
    EXPECT_EQ("12", TestConfSite::Param(object, "maxAmount"));
    // These last three values are not among the arguments; the manager sends them for every
    // immediate conference.
    EXPECT_EQ("7", TestConfSite::Param(object, "ignoreCheckOptions"));
    EXPECT_EQ("302", TestConfSite::Param(object, "confType"));
    EXPECT_EQ("29", TestConfSite::Param(object, "serviceType"));

    // A join afterwards logs no password from the scheduling.
    site.SetNext("getConfInfo", TestConfSite::Body(kRunningConf));
    LogCapture log;
    manager->JoinConf("77", "", "Nick");
    EXPECT_FALSE(log.InfoHas("s3cret"));
}

TEST_F(ManagerCore, AReservedConferenceWhoseEndIsNotAfterItsStartSendsNothing) {
    SetSiteAndLogin();
    // An end 59 seconds after the start is still refused, while a full minute is enough. Kind 2 is
    // refused even with an hour in between, so the kind is checked as well.
    const struct {
        int kind;
        const char* start;
        const char* end;
        bool sent;
    } cases[] = {
        {0, "2030-1-1 10:00:00", "2030-1-1 10:00:59", false},
        {0, "2030-1-1 10:00:00", "2030-1-1 09:00:00", false},
        {2, "2030-1-1 10:00:00", "2030-1-1 11:00:00", false},
        {0, "2030-1-1 10:00:00", "2030-1-1 11:30:00", true},
        {1, "2030-1-1 10:00:00", "2030-1-1 10:01:00", true},
    };
    // Sent back to back: every request sent is answered, each on the site client's worker.
    size_t sent = 0, all = site.Requests().size();
    for (const auto& c : cases) {
        int rv = manager->ScheduleReservedConf(
            "Plan", "pw", c.kind, c.start, c.end, 0, 0, 10, BREN_BandWidth(), BREN_Resolution(),
            BREN_AudioMode(), "", false, BREN_H323_Resolution(), BREN_H323_BandWidth(),
            BREN_H323_VideoEncode(), BREN_H323_AudioEncode());
        EXPECT_EQ(c.sent ? 0 : -1, rv) << c.kind << " " << c.end;
        if (c.sent) ++sent;
    }
    // Waits for the requests first and then for their results, since both arrive on other threads.
    // The refused rows have already answered -1 and add nothing to either count.
    ASSERT_TRUE(site.WaitForRequests(all + sent));
    ASSERT_TRUE(sink.WaitFor(sent));
    EXPECT_EQ(sent, site.RequestsTo("getConf"));
    EXPECT_EQ((std::vector<std::string>{"Schedule 0 900", "Schedule 0 900"}), sink.Texts());
}

}  // namespace

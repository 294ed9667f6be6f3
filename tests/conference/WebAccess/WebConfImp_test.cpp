/*
 * Drives WebConfImp against a local test site and records what reaches its sink. A test scripts
 * the site's next answer for a route, makes a request, and then compares the return code, the
 * recorded sink calls and the request the site received. Join, start and information requests
 * finish within the call, while list and schedule requests return 0 at once and report later, so
 * their tests wait for the sink. SetData must come before a request, because it supplies the site
 * address and the path prefix.
 */
#include "conference/WebAccess/WebConfImp.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "conference/WebAccess/CWebBaseImp.h"
#include "support/LogCapture.h"
#include "support/TestConfSite.h"
#include "support/WebAccessSinks.h"

namespace {

// One success reply serves both join and start. Its UserInfoName differs on purpose from the
// display name given to SetData, so the test can see which of the two ends up in the meeting
// parameters.
const char kJoinReply[] =
    "<result><return>0</return><confDownloadUrl>http://dl/c.zip</confDownloadUrl>"
    "<bvkloader><RootURL>http://dl/</RootURL></bvkloader><message><ps><p><n>ConfId</n>"
    "<v>55</v></p><p><n>UserInfoName</n><v>site name</v></p></ps>"
    "<WebServiceIP>10.0.0.9</WebServiceIP></message></result>";

// Gives each test a client that is opened with a sink and has a user, but has no site address
// until the test calls SetData. Members are destroyed in reverse order, so conf goes before the
// sink it reports to, and the site goes last.
class Conf : public testing::Test {
protected:
    Conf() {
        EXPECT_TRUE(site.Started());
        conf.OpenWith(&sink);
        WAUserInfo user;
        user.id.siteId = 42;
        user.id.userId = 7;
        user.name.userName = "ann";
        user.token = "tok";
        conf.SetUserInfo(user);
        // The site name is set on the IWebBase instance and not on conf; it comes back as acme in
        // the list calls.
        static_cast<CWebBaseImp*>(IWebBase::Instance())->setSite("acme");
    }
    ~Conf() override {
        // Every asynchronous reply is in before the sink goes.
        EXPECT_TRUE(threadtest::WaitUntil([&] { return conf.PendingRequests() == 0; }));
    }
    // Returns the object of the newest request the site has recorded. At least one request must
    // have arrived, since with none the index would fall below zero.
    std::string LastObject() const { return site.Object(site.Requests().size() - 1); }

    TestConfSite site;
    RecordingConfSink sink;
    WebConfImp conf;
};

}  // namespace

// Both calls block until the reply is handled, so the sink can be read without waiting. It gets
// the raw body with its length first and the parsed result second. In the join row the parsed
// parameters say User One, the name from SetData, while the trailing ps block keeps the site's own
// text, site name. The ps block is also handed over when the reply is not XML and the code is
// 4001.
TEST_F(Conf, JoinAndStartHandTheRawReplyToTheSinkBeforeTheParsedOne) {
    const struct {
        const char* name;
        bool start;
        TestConfSite::Answer answer;
        int code;
        std::string parsed;  // what follows the request number
    } cases[] = {
        {"join", false, TestConfSite::Body(kJoinReply), 0,
         "|http://dl/c.zip|[bvkloader]\nRootURL=http://dl/|[bvkloader]\nRootURL=http://dl/\n\n"
         "[Meeting]\nMeetingNo=55\nUserInfoName=User One\nWebServiceIP=10.0.0.9\n|"
         "<ps><p><n>ConfId</n><v>55</v></p><p><n>UserInfoName</n><v>site name</v></p></ps>"},
        {"start", true, TestConfSite::Body(kJoinReply), 0, "|http://dl/c.zip|"},
        {"full", false, TestConfSite::Return(-10), 4017, "||||"},
        {"late", true, TestConfSite::Return(-18), 4021, "||||"},
        {"other refusal", false, TestConfSite::Return(3), 4005, "||||"},
        {"not xml", false, TestConfSite::Body("<html><ps>x</ps>"), 4001, "||||<ps>x</ps>"},
    };
    conf.SetData(site.Url(), "User One");
    for (const auto& c : cases) {
        sink.Clear();
        // The scripted answer serves one request only, so it is set again for each row, on the
        // route that the row's call uses.
        site.SetNext(c.start ? "startConf" : "joinConf", c.answer);
        int rv = c.start ? conf.StartConference(9, "box", "55", 302, 29, "", RT_CK_OS_MAC)
                         : conf.JoinConference(9, "box", "55", 302, 29, "", RT_CK_OS_MAC);
        EXPECT_EQ(c.code, rv) << c.name;
        std::vector<CallLog::Call> calls = sink.Calls();
        ASSERT_EQ(2u, calls.size()) << c.name;
        EXPECT_EQ("SetXMLString " + std::to_string(c.answer.body.size()) + " " + c.answer.body,
                  calls[0].text)
            << c.name;
        std::string head = std::string(c.start ? "StartConference " : "JoinConference ") +
                           std::to_string(c.code) + " 9";
        // Only the beginning is compared, so a row may stop early: the start row ends after the
        // download address.
        EXPECT_EQ(0u, calls[1].text.find(head + c.parsed)) << c.name << ": " << calls[1].text;
        // The parsed call arrives on the calling thread, unlike the list replies further down.
        EXPECT_EQ(std::this_thread::get_id(), calls[1].thread);
    }
    EXPECT_EQ("55", std::string(conf.GetConfInfo().confId));
}

TEST_F(Conf, WithoutAnOpenSiteEveryRequestIs10002AndNothingIsSentOrReported) {
    // The output arguments are filled beforehand, so a refused call that wrote to them would be
    // noticed.
    CRtString confId = "1", reply = "kept";
    WAConfInfo info;
    info.name = "kept";
    std::vector<WAInvitedUser> none;
    // The fixture has opened the client and set a user, but SetData has not run, so there is no
    // site to ask.
    EXPECT_EQ(RT_ERROR_NOT_INITIALIZED, conf.JoinConference(1, "box", "1", 1, 1, "", RT_CK_OS_MAC));
    EXPECT_EQ(RT_ERROR_NOT_INITIALIZED, conf.StartConference(1, "box", "1", 1, 1, "", RT_CK_OS_MAC));
    EXPECT_EQ(RT_ERROR_NOT_INITIALIZED, conf.GetConferenceList(1, 1, 1, "box"));
    EXPECT_EQ(RT_ERROR_NOT_INITIALIZED, conf.GetConferenceInfo(1, confId, 0, "box", reply, info));
    EXPECT_EQ(RT_ERROR_NOT_INITIALIZED,
              conf.ScheduleConference(1, "n", "p", 0, 1, 1, none, 0, 0, 0, 0, 0));
    EXPECT_EQ(RT_ERROR_NOT_INITIALIZED, conf.ScheduleH323Conference(1, "n", "p", 0, 1, 1, none, 0,
                                                                    0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(RT_ERROR_NOT_INITIALIZED,
              conf.ScheduleReservedConf(1, "n", "p", 0, 1, 1, 1, none, 0, 0, 0, 0, 0, 0, 0, 0, "",
                                        0, 0, 0, 0, 0));
    EXPECT_EQ("kept", std::string(reply));
    EXPECT_EQ("kept", std::string(info.name));
    EXPECT_EQ(0u, sink.Count());
    EXPECT_EQ(0u, site.Requests().size());
}

// Each request is waited for before the next one is made. This ties each scripted answer to the
// intended request and fixes the order of the recorded calls. A return of 104 becomes 4010 and a
// body that is not XML becomes 4001, and both still reach the sink, with empty lists.
TEST_F(Conf, TheListReachesTheSinkWithBothListsAndAbsoluteJoinAddresses) {
    conf.SetData(site.Url(), "User One");
    ASSERT_EQ(0, conf.GetConferenceList(1000, 302, 29, "box"));
    ASSERT_TRUE(sink.WaitFor(1));
    site.SetNext("getConfList", TestConfSite::Return(104));
    ASSERT_EQ(0, conf.GetConferenceList(1001, 302, 29, "box"));
    ASSERT_TRUE(sink.WaitFor(2));
    site.SetNext("getConfList", TestConfSite::Body("no xml"));
    ASSERT_EQ(0, conf.GetConferenceList(1002, 302, 29, "box"));
    ASSERT_TRUE(sink.WaitFor(3));
    std::vector<CallLog::Call> calls = sink.Calls();
    const std::string root = site.Url();
    // The own conferences carry the site address in front of their join path, as in root plus
    // /j/1000. Conference 1000 is in both lists and is reported in both.
    EXPECT_EQ("ConferenceList 0 1000 acme own: 1000@" + root + "/j/1000 1001@" + root +
                  "/j/1001 public: 1000 5001",
              calls[0].text);
    EXPECT_EQ("ConferenceList 4010 1001 acme own: public:", calls[1].text);
    EXPECT_EQ("ConferenceList 4001 1002 acme own: public:", calls[2].text);
    // List replies are delivered on another thread, so a sink must not expect to be called by the
    // thread that made the request.
    EXPECT_NE(std::this_thread::get_id(), calls[0].thread);
    // The first reply brings two own and two public records, which makes four; the two failed
    // replies add none.
    ASSERT_EQ(4u, sink.kept.size());
    EXPECT_EQ(2, sink.kept[0]->status);
    EXPECT_EQ(60, sink.kept[0]->duration);
}

// Without a sink the return code still comes from the parsed reply, so a return of -10 gives 4017.
// The list request also has to leave the pending count, or the wait below would fail.
TEST_F(Conf, RepliesWithoutASinkAreParsedAndTheirRecordsFreed) {
    conf.OpenWith(nullptr);
    conf.SetData(site.Url(), "User One");
    site.SetNext("joinConf", TestConfSite::Return(-10));
    EXPECT_EQ(4017, conf.JoinConference(1, "box", "1", 1, 1, "", RT_CK_OS_MAC));
    ASSERT_EQ(0, conf.GetConferenceList(1000, 302, 29, "box"));
    EXPECT_TRUE(threadtest::WaitUntil([&] { return conf.PendingRequests() == 0; }));
    // These requests are handed straight to the response handler, without a site, to reach its
    // handling of single action numbers. Action 48 is logged as unexpected, and both calls return
    // 0.
    tagHttpRequest status(30, "x", nullptr), info(48, "x", nullptr);
    LogCapture log;
    EXPECT_EQ(0, conf.OnHttpResponse(&status, "<r/>"));
    EXPECT_EQ(0, conf.OnHttpResponse(&info, "<r/>"));
    EXPECT_TRUE(log.InfoHas("CWebCKImp::OnRequest, unexpected HttpRequest action. action=48") ||
                log.ErrorHas("CWebCKImp::OnRequest, unexpected HttpRequest action. action=48"));
    // An action without a reply file gives an empty name; 27 and 48 have none, while 28 and 34 do.
    EXPECT_EQ("", std::string(conf.GetActionFile(27)));
    EXPECT_EQ("", std::string(conf.GetActionFile(48)));
    EXPECT_EQ("joinConference.xml", std::string(conf.GetActionFile(28)));
    EXPECT_EQ("getShareSiteList.xml", std::string(conf.GetActionFile(34)));
    EXPECT_EQ(0u, sink.Count());
}

// The information request answers through its output arguments and its return code, and the sink
// hears nothing. When the site refuses, the reply still holds the site's text, so the caller can
// read the reason next to the code 4005.
TEST_F(Conf, InformationFillsTheRecordAndKeepsTheSitesAnswer) {
    conf.SetData(site.Url(), "User One");
    CRtString confId = "77", reply;
    WAConfInfo info;
    ASSERT_EQ(0, conf.GetConferenceInfo(1, confId, 29, "box", reply, info));
    EXPECT_EQ("77", std::string(info.confId));
    EXPECT_EQ("Weekly", std::string(info.name));
    EXPECT_EQ(1, info.status);
    EXPECT_EQ(12, info.attendeeAmount);
    EXPECT_EQ(0, info.needLogin);
    site.SetNext("getConfInfo", TestConfSite::Return(-1));
    EXPECT_EQ(4005, conf.GetConferenceInfo(1, confId, 29, "box", reply, info));
    EXPECT_NE(std::string::npos, reply.find("refused -1"));
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(Conf, ScheduleRepliesReachTheSinkWithTheirCodes) {
    TestConfSite::Config config;
    conf.SetData(site.Url(), "User One");
    // Each pair is the site's return value and the code the sink must see. The last row, -5, has
    // no code of its own and falls back to 4005.
    const struct {
        int ret;
        int code;
    } cases[] = {{0, 0},       {-3, 4007},  {-4, 4015},  {-7, 4011},  {-8, 4012}, {-9, 4016},
                 {-13, 4018}, {-14, 4019}, {-16, 4023}, {-17, 4022}, {-5, 4005}};
    std::vector<WAInvitedUser> none;
    unsigned number = 0;
    for (const auto& c : cases) {
        // The row with 0 scripts nothing and takes the test site's usual answer, which is
        // conference 900.
        if (c.ret) site.SetNext("getConf", TestConfSite::Return(c.ret));
        ASSERT_EQ(0, conf.ScheduleConference(++number, "n", "p", 0, 1, 1, none, 0, 0, 0, 0, 0));
        // Each request gives one sink call, so the request number is also the number of calls to
        // wait for.
        ASSERT_TRUE(sink.WaitFor(number));
        // On failure the conference id and the address are both empty, which leaves just the two
        // separating spaces after the number.
        std::string want = "ScheduleConference " + std::to_string(c.code) + " " +
                           std::to_string(number) + (c.code ? "  " : " 900 /j/900");
        EXPECT_EQ(want, sink.Texts().back()) << c.ret;
    }
    // Empty lists and no start time.
    EXPECT_EQ("", TestConfSite::Param(LastObject(), "attendees"));
    EXPECT_EQ("", TestConfSite::Param(LastObject(), "startTime"));
    // The parameter names are sent even when their lists are empty, so the raw text is searched as
    // well.
    EXPECT_NE(std::string::npos, LastObject().find("&attendees=&emails=&attendeeUserIds=&"));
}

// The request carries names, addresses and user ids as parallel lists with a semicolon after each
// entry. An invitee who is left out must be missing from all three, or the entries would no longer
// line up.
TEST_F(Conf, InviteeListsSkipDuplicatesCutNamesAndRefuseWhatCannotBeSentWhole) {
    conf.SetData(site.Url(), "User One");
    auto invitee = [](const std::string& aName, const std::string& aEmail) {
        WAInvitedUser user;
        user.userId = "u";
        user.siteId = "s";
        user.name = aName;
        user.email = aEmail;
        return user;
    };
    LogCapture log;
    std::vector<WAInvitedUser> invitees = {invitee("Bob", "jimbob@x.org"), invitee("Al", "bob@x.org"),
                                           invitee("Cy", "jimbob@x.org"), invitee("Dee", ""),
                                           invitee("Eve", "eve@x.org")};
    ASSERT_EQ(0, conf.ScheduleConference(1, "n", "p", 0, 1, 1, invitees, 0, 0, 0, 0, 0));
    ASSERT_TRUE(sink.WaitFor(1));
    EXPECT_EQ("B;E;", TestConfSite::Param(LastObject(), "attendees"));
    EXPECT_EQ("jimbob@x.org;eve@x.org;", TestConfSite::Param(LastObject(), "emails"));
    EXPECT_EQ("u;u;", TestConfSite::Param(LastObject(), "attendeeUserIds"));
    EXPECT_TRUE(log.InfoHas("CWebCKImp::ScheduleConference, duplicate email.bob@x.org") ||
                log.ErrorHas("CWebCKImp::ScheduleConference, duplicate email.bob@x.org"));
    // Lists that pass the budget once encoded are refused, not sent cut.
    std::vector<WAInvitedUser> many;
    for (int i = 0; i < 1200; ++i)
        many.push_back(invitee("N;;;;;;;;;;", "p" + std::to_string(i) + "@x.org"));
    // The count is taken before the call, to show that the refused request never reached the site.
    size_t sent = site.Requests().size();
    EXPECT_EQ(RT_ERROR_INVALID_ARG,
              conf.ScheduleReservedConf(2, "n", "p", 0, 1, 1, 1, many, 0, 0, 0, 0, 0, 0, 0, 0,
                                        "", 0, 0, 0, 0, 0));
    EXPECT_EQ(sent, site.Requests().size());
    EXPECT_EQ(1u, sink.Count());
}

// The address is split on opening: the site address keeps only the root, and the path conf becomes
// the prefix conf/meeting/. Opening a different site must drop the old site's requests at once, so
// the pending count is read directly after SetData, without a wait.
TEST_F(Conf, SetDataReopensUnderMeetingAndCancelsWhatWasPending) {
    // Held by pointer so that the test can destroy this site while the client lives on.
    std::unique_ptr<TestConfSite> silent(new TestConfSite);
    ASSERT_TRUE(silent->Started());
    conf.SetData(silent->Url("/conf"), "User One");
    EXPECT_EQ(silent->Url("/"), std::string(conf.GetSiteUrl()));
    EXPECT_EQ("conf/meeting/", std::string(conf.GetPathPrefix()));
    silent->SetNext("getConfList", TestConfSite::NoAnswer());
    ASSERT_EQ(0, conf.GetConferenceList(1, 302, 29, "box"));
    // Waits until the request has reached the site, so that a request really in progress is
    // cancelled and not one still waiting to be sent.
    ASSERT_TRUE(silent->WaitForRequests(1));
    EXPECT_EQ(1u, conf.PendingRequests());
    EXPECT_EQ(1, conf.SetData(site.Url(), "Other"));
    EXPECT_EQ(0u, conf.PendingRequests());
    EXPECT_EQ("meeting/", std::string(conf.GetPathPrefix()));
    silent.reset();  // the cancelled request's connection breaks; nothing may reach the sink
    ASSERT_EQ(0, conf.GetConferenceList(2, 302, 29, "box"));
    ASSERT_TRUE(sink.WaitFor(1));
    // Only request 2 may be reported; a call for request 1 would show the cancelled request
    // getting through.
    EXPECT_EQ(0u, sink.Texts()[0].find("ConferenceList 0 2 "));
    EXPECT_EQ(1u, sink.Count());
}

TEST_F(Conf, SetDataForTheOpenSiteKeepsWhatIsPendingAndItsPrefix) {
    conf.SetData(site.Url("/conf"), "User One");
    site.SetNext("getConfList", TestConfSite::NoAnswer());
    ASSERT_EQ(0, conf.GetConferenceList(1, 302, 29, "box"));
    ASSERT_TRUE(site.WaitForRequests(1));
    // Changes the prefix by hand, so the check below shows that SetData sets it again even when
    // the address is the one already open.
    conf.SetPathPrefix("elsewhere/");
    EXPECT_EQ(1, conf.SetData(site.Url("/conf"), "Other"));
    EXPECT_EQ(1u, conf.PendingRequests());
    EXPECT_EQ("conf/meeting/", std::string(conf.GetPathPrefix()));
    ASSERT_EQ(0, conf.GetConferenceList(2, 302, 29, "box"));
    ASSERT_TRUE(sink.WaitFor(1));
    EXPECT_EQ(0u, sink.Texts()[0].find("ConferenceList 0 2 "));
    // Request 2 has been answered, and the one still counted is request 1, which survived the
    // second SetData.
    EXPECT_EQ(1u, conf.PendingRequests());
    // Without this the fixture's destructor would wait for a reply that never comes.
    conf.CancelRequests();  // the unanswered one
}

TEST_F(Conf, OneClientDrivenFromSeveralThreadsKeepsEveryReplyWithItsRequest) {
    conf.SetData(site.Url(), "User One");
    // Thread t uses the numbers from 100 * t to 100 * t + 9, so the 40 requests run from 0 to 309
    // without a repeat.
    const int kThreads = 4, kEach = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i)
                EXPECT_EQ(0, conf.GetConferenceList(100 * t + i, 302, 29, "box"));
        });
    }
    // Rewrites the user and site records while the requests are being built from them. The user is
    // written back as it was read, so the replies should not change.
    std::thread records([this] {
        for (int i = 0; i < 20; ++i) {
            WAUserInfo user = conf.GetUserInfo();
            conf.SetUserInfo(user);
            WASiteInfo site;
            conf.SetSiteInfo(site);
        }
    });
    for (std::thread& thread : threads) thread.join();
    records.join();
    ASSERT_TRUE(sink.WaitFor(kThreads * kEach));
    // Every reply belongs to one request, once.
    std::set<std::string> numbers;
    for (const std::string& text : sink.Texts()) {
        // The number starts at index 17, after the 15 characters of the call name with its space
        // and the 2 of a zero code with its space. A longer code would shift it, so this relies on
        // each request succeeding.
        std::string number = text.substr(17, text.find(' ', 17) - 17);
        EXPECT_TRUE(numbers.insert(number).second) << text;
    }
    EXPECT_EQ(static_cast<size_t>(kThreads * kEach), numbers.size());
}

// The adapter sets the user before every conference request, after the site address: the
// site's own path must survive that, or a site deployed under a path answers none of them.
TEST(WebConfUnderAPath, ListInformationAndJoinGoUnderTheSitesPath) {
    TestConfSite::Config config;
    // The test site answers under conf/, so a request that loses this path finds nothing there.
    config.basePath = "conf/";
    TestConfSite site(config);
    ASSERT_TRUE(site.Started());
    RecordingConfSink sink;
    WebConfImp conf;
    conf.OpenWith(&sink);
    static_cast<CWebBaseImp*>(IWebBase::Instance())->setSite("acme");
    WAUserInfo user;
    user.id.siteId = 42;
    user.id.userId = 7;
    user.token = "tok";

    conf.SetData(site.Url("/conf"), "User One");
    conf.SetUserInfo(user);
    ASSERT_EQ(0, conf.GetConferenceList(1, 302, 29, "box"));
    ASSERT_TRUE(sink.WaitFor(1));
    EXPECT_EQ(0u, sink.Texts()[0].find("ConferenceList 0 1 ")) << sink.Texts()[0];

    // The pair of calls is repeated before each request to keep the order described above; setting
    // the user must not put the prefix back to plain meeting/.
    conf.SetData(site.Url("/conf"), "User One");
    conf.SetUserInfo(user);
    CRtString confId = "77", reply;
    WAConfInfo info;
    EXPECT_EQ(0, conf.GetConferenceInfo(1, confId, 29, "box", reply, info));
    EXPECT_EQ("Weekly", std::string(info.name));

    conf.SetData(site.Url("/conf"), "User One");
    conf.SetUserInfo(user);
    EXPECT_EQ(0, conf.JoinConference(9, "box", "55", 302, 29, "", RT_CK_OS_MAC));

    // Checks the path each route was asked under, since a correct return code alone does not show
    // the address used.
    for (const char* route : {"getConfList", "getConfInfo", "joinConf"})
        EXPECT_EQ(0u, site.LastObjectOf(route).find("conf/meeting/remoteServlet?")) << route;
    // The sink and the site are locals here, without the fixture's destructor, so the wait has to
    // be made by hand before they go.
    EXPECT_TRUE(threadtest::WaitUntil([&] { return conf.PendingRequests() == 0; }));
}

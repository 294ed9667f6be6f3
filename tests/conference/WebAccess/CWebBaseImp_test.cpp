#include "conference/WebAccess/CWebBaseImp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "conference/WebAccess/WebConfImp.h"
#include "conference/WebAccess/WebFieldUtil.h"
#include "conference/WebAccess/WebLastError.h"
#include "conference/WebAccess/WebUrlDecode.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/NginxPeer.h"
#include "support/TestConfSite.h"
#include "support/WebAccessSinks.h"

namespace {

std::string ReadAll(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The client is one object per process: every test starts it logged off, with its own sink
// and no site open, and leaves it so.
class WebBase : public testing::Test {
protected:
    WebBase() : base(static_cast<CWebBaseImp*>(IWebBase::Instance())) {
        base->LogOff();
        base->CloseSite();
        base->setURL("");
        base->Initialize(&sink);
    }
    ~WebBase() override {
        base->LogOff();
        base->CloseSite();
        base->Initialize(nullptr);
    }
    // Site information, then login, against the test site.
    int LogIn(TestConfSite& aSite, const char* aPassword = "pa ss&word") {
        WASiteInfo info;
        int rv = base->GetSiteInfo(info, aSite.Url(), "1.0", RT_CK_LANGUAGE_ZH_CN, 1, false);
        if (rv != 0) return rv;
        WAUserInfo user;
        return base->Login(user, "ann", aPassword);
    }

    CWebBaseImp* base;
    RecordingBaseSink sink;
};

}  // namespace

TEST_F(WebBase, SynchronousSiteInfoFillsTheRecordWithLogosFetchedFromASecondHost) {
    NginxPeer nginx;
    nginx.AddFile("site.png", "SITE-LOGO-BYTES");
    nginx.AddFile("ck.png", "CK-LOGO-BYTES");
    NGINX_PEER_START_OR_SKIP(nginx);
    TestConfSite::Config config;
    config.siteLogo = nginx.Url("/site.png");
    config.ckLogo = nginx.Url("/ck.png");
    TestConfSite site(config);
    ASSERT_TRUE(site.Started());
    WASiteInfo info;
    ASSERT_EQ(0, base->GetSiteInfo(info, site.Url(), "1.0", RT_CK_LANGUAGE_ZH_CN, 1, false));
    EXPECT_EQ("acme", std::string(info.siteName));
    EXPECT_EQ(42u, info.siteId);
    EXPECT_EQ("SITE-LOGO-BYTES", std::string(info.siteLogo));
    EXPECT_EQ("CK-LOGO-BYTES", std::string(info.CKLogo));
    EXPECT_EQ("2.0", std::string(info.latestVersion));
    EXPECT_EQ("acme", std::string(base->GetWASiteInfo().siteName));
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(WebBase, AsynchronousSiteInfoReachesTheSinkOnTheSiteClientsThread) {
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    WASiteInfo info;
    ASSERT_EQ(0, base->GetSiteInfo(info, site.Url(), "1.0", RT_CK_LANGUAGE_ZH_CN, 0, true));
    ASSERT_TRUE(sink.WaitFor(1));
    EXPECT_EQ("SiteInfo 0 acme 42", sink.Texts()[0]);
    EXPECT_NE(std::this_thread::get_id(), sink.Calls()[0].thread);
}

TEST_F(WebBase, SiteInfoFailuresGiveTheParsersCodeAndKeepTheRecord) {
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    base->setSite("before");
    const struct {
        const char* name;
        TestConfSite::Answer answer;
        int code;
        const char* lastError;
    } cases[] = {
        {"not xml", TestConfSite::Body("<html>oops"), 4001, "Invaild Response XML"},
        {"return 104", TestConfSite::Return(104), 4010, "refused 104"},
        {"return 5", TestConfSite::Return(5), 4005, "refused 5"},
        {"an empty body", TestConfSite::Body(""), 4001, "Invaild Response XML"},
        {"an error page", [] {
             TestConfSite::Answer a = TestConfSite::Body("gone");
             a.status = 404;
             return a;
         }(), 4001, "Invaild Response XML"},
    };
    for (const auto& c : cases) {
        site.SetNext("getSiteInfo", c.answer);
        WASiteInfo info;
        EXPECT_EQ(c.code, base->GetSiteInfo(info, site.Url(), "1.0", RT_CK_LANGUAGE_ZH_CN, 1,
                                            false))
            << c.name;
        EXPECT_EQ(c.lastError, std::string(Web_GetLastError())) << c.name;
        EXPECT_EQ("before", std::string(info.siteName)) << c.name;
    }
}

TEST_F(WebBase, AnUnansweredSiteInfoEndsOnTheFakeClockAsAnUnparseableReply) {
    FakeClock clock(time(nullptr) - 300);  // behind the wall clock even after the jump
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    site.SetNext("getSiteInfo", TestConfSite::NoAnswer());
    std::atomic<int> result{-1};
    std::thread caller([&] {
        WASiteInfo info;
        result = base->GetSiteInfo(info, site.Url(), "1.0", RT_CK_LANGUAGE_ZH_CN, 1, false);
    });
    ASSERT_TRUE(site.WaitForRequests(1));
    clock.Advance(CRtTimeValue(101L, 0));
    bool ended = threadtest::WaitUntil([&] { return result.load() != -1; }, std::chrono::seconds(20));
    caller.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(4001, result.load());
}

TEST_F(WebBase, LoginSendsTheEncryptedPasswordKeepsTheMd5TokenAndOpensTheEntryServer) {
    TestConfSite entry;
    TestConfSite::Config config;
    config.entryUrl = entry.Url("/");
    TestConfSite site(config);
    ASSERT_TRUE(site.Started() && entry.Started());
    LogCapture log;
    EXPECT_EQ(0u, base->GetStatus());
    ASSERT_EQ(0, LogIn(site));
    EXPECT_EQ(2u, base->GetStatus());
    EXPECT_EQ(1, base->IsLogined());
    WAUserInfo user = base->GetUserInfo();
    std::string md5 = MD5Field("pa ss&word");
    for (char& c : md5) c = static_cast<char>(tolower(c));
    EXPECT_EQ(md5, std::string(user.token));
    EXPECT_EQ(7u, user.id.userId);
    EXPECT_EQ(42u, user.id.siteId);
    EXPECT_EQ(1, base->GetLoginUserRole());
    EXPECT_EQ(0, base->GetLoginUserMonitor());
    EXPECT_EQ(entry.Url("/"), std::string(base->GetSiteUrl()));
    // Later requests go to the entry server with the token.
    ASSERT_EQ(0, base->GetServerList(0));
    ASSERT_TRUE(entry.WaitForRequests(1));
    EXPECT_EQ(md5, TestConfSite::Param(entry.Object(0), "token"));
    ASSERT_TRUE(sink.WaitFor(1));
    EXPECT_EQ("ServerList 0 [2 10.1.1.1:80] [64 10.1.1.2]", sink.Texts()[0]);
    // No log line holds the password, its encrypted form or the token.
    std::string login = site.Object(1);
    std::string encrypted = login.substr(login.find("password=") + 9);
    encrypted = encrypted.substr(0, encrypted.find('&'));
    std::string text = log.Info() + log.Error();
    EXPECT_EQ(std::string::npos, text.find("pa ss")) << text;
    EXPECT_EQ(std::string::npos, text.find("pa+ss"));
    EXPECT_EQ(std::string::npos, text.find(encrypted));
    EXPECT_EQ(std::string::npos, text.find(md5));
    EXPECT_EQ(std::string::npos, text.find("TGT-77"));
}

TEST_F(WebBase, TheStatusIsOneWhileTheLoginIsOutAndStaysThereWhenItsSendFails) {
    FakeClock clock(time(nullptr) - 300);  // behind the wall clock even after the jump
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    WASiteInfo info;
    ASSERT_EQ(0, base->GetSiteInfo(info, site.Url(), "1.0", RT_CK_LANGUAGE_ZH_CN, 1, false));
    site.SetNext("cas/auth2", TestConfSite::NoAnswer());
    std::atomic<int> result{-1};
    std::thread caller([&] {
        WAUserInfo user;
        result = base->Login(user, "ann", "pa ss&word");
    });
    ASSERT_TRUE(site.WaitForRequests(2));
    EXPECT_EQ(1u, base->GetStatus());
    clock.Advance(CRtTimeValue(101L, 0));
    bool ended = threadtest::WaitUntil([&] { return result.load() != -1; }, std::chrono::seconds(20));
    caller.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(RT_ERROR_TIMEOUT, result.load());
    EXPECT_EQ(1u, base->GetStatus());
}

TEST_F(WebBase, ASecondLoginLogsOffFirstAndCancelsEveryClientsPendingRequests) {
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    ASSERT_EQ(0, LogIn(site));
    WebConfImp conf;
    RecordingConfSink confSink;
    conf.OpenWith(&confSink);
    conf.SetData(site.Url(), "User One");
    site.SetNext("getConfList", TestConfSite::NoAnswer());
    ASSERT_EQ(0, conf.GetConferenceList(1, 302, 29, "box"));
    ASSERT_TRUE(threadtest::WaitUntil([&] { return conf.PendingRequests() == 1; }));
    WAUserInfo user;
    ASSERT_EQ(0, base->Login(user, "ann", "pa ss&word"));
    EXPECT_EQ(0u, conf.PendingRequests());
    EXPECT_EQ(2u, base->GetStatus());
    EXPECT_EQ(0u, confSink.Count());
}

TEST_F(WebBase, ARefusedLoginEndsLoggedOffAndALoginWithoutAServerSendsNothing) {
    WAUserInfo user;
    EXPECT_EQ(RT_ERROR_INVALID_STATE, base->Login(user, "ann", "x"));
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    EXPECT_EQ(0u, site.Requests().size());
    EXPECT_EQ(4002, LogIn(site, "wrong"));
    EXPECT_EQ(0u, base->GetStatus());
    EXPECT_EQ("Authentication failure", std::string(Web_GetLastError()));
    TestConfSite::Config zero;
    zero.userId = 0;
    TestConfSite zeroSite(zero);
    EXPECT_EQ(4002, LogIn(zeroSite));
    EXPECT_EQ(0u, base->GetStatus());
}

TEST_F(WebBase, AccountRequestsNeedALoginAndAnOpenSite) {
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    const struct {
        const char* name;
        std::function<int(CWebBaseImp*)> call;
    } calls[] = {
        {"change password", [](CWebBaseImp* b) { return b->ChangePassword("a", "b"); }},
        {"service list", [](CWebBaseImp* b) { return b->GetServiceList(); }},
        {"server list", [](CWebBaseImp* b) { return b->GetServerList(1); }},
        {"version update",
         [](CWebBaseImp* b) { return b->GetVersionUpdate("p", RT_CK_OS_MAC, RT_CK_LANGUAGE_ZH_CN); }},
    };
    for (const auto& c : calls) EXPECT_EQ(RT_ERROR_INVALID_STATE, c.call(base)) << c.name;
    ASSERT_EQ(0, LogIn(site));
    base->CloseSite();
    size_t sent = site.Requests().size();
    for (const auto& c : calls) EXPECT_EQ(RT_ERROR_NOT_INITIALIZED, c.call(base)) << c.name;
    EXPECT_EQ(RT_ERROR_NOT_INITIALIZED, base->GetCKUpdateInfo("x", "1"));
    EXPECT_EQ(RT_ERROR_NOT_INITIALIZED, base->GetTerminalUpdateInfo());
    EXPECT_EQ(sent, site.Requests().size());
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(WebBase, APasswordChangeMakesTheNewPasswordsDigestTheToken) {
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    ASSERT_EQ(0, LogIn(site));
    LogCapture log;
    ASSERT_EQ(0, base->ChangePassword("pa ss&word", "n3w secret"));
    ASSERT_TRUE(sink.WaitFor(1));
    EXPECT_EQ("ChangePassword 0", sink.Texts()[0]);
    std::string md5 = MD5Field("n3w secret");
    for (char& c : md5) c = static_cast<char>(tolower(c));
    EXPECT_EQ(md5, std::string(base->GetUserInfo().token));
    EXPECT_TRUE(log.InfoHas("oldPass=***&newPass=***&token=***"));
    EXPECT_FALSE(log.InfoHas("n3w"));
    // A refusal keeps the token.
    site.SetNext("changePass", TestConfSite::Body("<r><err>3</err></r>"));
    ASSERT_EQ(0, base->ChangePassword("n3w secret", "other"));
    ASSERT_TRUE(sink.WaitFor(2));
    EXPECT_EQ("ChangePassword 4002", sink.Texts()[1]);
    EXPECT_EQ(md5, std::string(base->GetUserInfo().token));
}

TEST_F(WebBase, ServiceAndUpdateRepliesReachTheSink) {
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    ASSERT_EQ(0, LogIn(site));
    ASSERT_EQ(0, base->GetServiceList());
    ASSERT_TRUE(sink.WaitFor(1));
    ASSERT_EQ(0, base->GetVersionUpdate("desk", RT_CK_OS_MAC, RT_CK_LANGUAGE_ZH_CN));
    ASSERT_TRUE(sink.WaitFor(2));
    ASSERT_EQ(0, base->GetCKUpdateInfo("x", "1.0"));
    ASSERT_TRUE(sink.WaitFor(3));
    ASSERT_EQ(0, base->GetTerminalUpdateInfo());
    ASSERT_TRUE(sink.WaitFor(4));
    site.SetNext("getCKUpdate", TestConfSite::Return(5));
    ASSERT_EQ(0, base->GetVersionUpdate("desk", RT_CK_OS_MAC, RT_CK_LANGUAGE_ZH_CN));
    ASSERT_TRUE(sink.WaitFor(5));
    std::vector<std::string> texts = sink.Texts();
    EXPECT_EQ("ServiceList 0 [2 Desk] [1 Mail]", texts[0]);
    EXPECT_EQ("VersionUpdate 0 http://up/version", texts[1]);
    EXPECT_EQ("CKUpdateInfo 0 true 2.1 http://up/ck", texts[2]);
    EXPECT_EQ("TerminalUpdateInfo 0 http://up/terminal 3.0", texts[3]);
    EXPECT_EQ("VersionUpdate 4005 ", texts[4]);
}

TEST_F(WebBase, LogOffCancelsThePendingRequestsOfEveryRegisteredClient) {
    std::unique_ptr<TestConfSite> site(new TestConfSite);
    ASSERT_TRUE(site->Started());
    ASSERT_EQ(0, LogIn(*site));
    WebConfImp conf;
    RecordingConfSink confSink;
    conf.OpenWith(&confSink);
    conf.SetData(site->Url(), "User One");
    site->SetNext("getServerList", TestConfSite::NoAnswer());
    site->SetNext("getConfList", TestConfSite::NoAnswer());
    size_t before = site->Requests().size();
    ASSERT_EQ(0, base->GetServerList(0));
    ASSERT_EQ(0, conf.GetConferenceList(1000, 302, 29, "box"));
    ASSERT_TRUE(site->WaitForRequests(before + 2));
    EXPECT_EQ(1u, base->PendingRequests());
    EXPECT_EQ(1u, conf.PendingRequests());
    EXPECT_EQ(0, base->LogOff());
    EXPECT_EQ(0u, base->GetStatus());
    EXPECT_EQ(0u, base->PendingRequests());
    EXPECT_EQ(0u, conf.PendingRequests());
    site.reset();  // their connections break; nothing may reach a sink
    TestConfSite control;
    conf.SetData(control.Url(), "User One");
    ASSERT_EQ(0, conf.GetConferenceList(1001, 302, 29, "box"));
    ASSERT_TRUE(confSink.WaitFor(1));
    EXPECT_EQ(0u, sink.Count());
    ASSERT_EQ(1u, confSink.Count());
    EXPECT_EQ(0u, confSink.Texts()[0].find("ConferenceList 0 1001 "));
}

TEST_F(WebBase, GetFileFromUrlWritesTheFileIntoTheDirectoryNamed) {
    NginxPeer nginx;
    nginx.AddFile("logo.png", "LOGO");
    NGINX_PEER_START_OR_SKIP(nginx);
    char pattern[] = "/tmp/downloadXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string dir = pattern;
    const struct {
        std::string url;
        std::string path;
        std::string name;
        int result;
        std::string file;  // written, relative to dir
    } cases[] = {
        {nginx.Url("/logo.png"), dir + "/a/b", "", 0, "a/b/logo.png"},
        {nginx.Url("/logo.png"), dir + "/c/", "named.bin", 0, "c/named.bin"},
        {nginx.Url("/missing.png"), dir, "", RT_ERROR_FAILURE, ""},
        {"", dir, "", RT_ERROR_INVALID_ARG, ""},
        {nginx.Url("/logo.png"), "", "", RT_ERROR_INVALID_ARG, ""},
        {nginx.Url("/logo.png"), dir + "/blocker", "x", RT_ERROR_UNEXPECTED, ""},
    };
    std::ofstream(dir + "/blocker") << "a file where a folder should be";
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, base->GetFileFromUrl(c.url, c.path, c.name)) << c.path;
        if (!c.file.empty()) {
            EXPECT_EQ("LOGO", ReadAll(dir + "/" + c.file)) << c.file;
        }
    }
    EXPECT_EQ(0, system(("rm -rf '" + dir + "'").c_str()));
}

TEST(WebUrlDecode, DecodesEscapesAndPlusAndNeverReadsPastTheText) {
    const struct {
        std::string text;
        std::string want;
    } cases[] = {
        {"a%41+b%2x", std::string("aA b\xFF", 5)},
        {"line0x0Dnext", "line\nnext"},
        {"100%", "100%"},
        {"5%4", "5%4"},
        {"%g1", std::string("\xF1", 1)},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.want, std::string(URLDecode(c.text))) << c.text;
    EXPECT_EQ(-1, Char2Int('g'));
    EXPECT_EQ(15, Char2Int('F'));
    EXPECT_EQ(0x41, Str2Bin("41"));
    EXPECT_EQ(-1, Str2Bin("Ff"));
}

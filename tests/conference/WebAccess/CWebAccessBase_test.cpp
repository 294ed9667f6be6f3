/*
 * Exercises CWebAccessBase against local test servers: how it splits a site address, sends
 * requests and hands replies back. Asynchronous requests stay pending under a handle until a reply
 * reaches the OnHttpResponse hook, which the Access subclass uses to record what arrived;
 * synchronous ones return their reply to the caller and bypass the hook. The tests follow a
 * request through success, lost connections, cancellation, redirects, timeout and destruction. The
 * rest covers file download, reading an action's file, address parsing and the masked record file.
 */
#include "conference/WebAccess/CWebAccessBase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/NginxPeer.h"
#include "support/TestConfSite.h"
#include "support/ThreadTestUtil.h"

namespace {

const char kUuid[] = "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}";

// A copy of what the hook saw, because the request itself may be gone once the hook has returned
// 0. The handle lets a test dispatch to the same record again.
struct Reply {
    int action;
    std::string object;
    int rt;
    unsigned number;
    std::string content;
    unsigned long handle;
    std::thread::id thread;
};

// A request base whose hook records every reply; it keeps the record pending (-1) while
// keepPending is set.
class Access : public CWebAccessBase {
public:
    // Destory has to run here and not just in the base: by the time a base destructor runs,
    // m_replies and m_mutex are gone and the hook override no longer applies.
    ~Access() override { Destory(); }
    int OnHttpResponse(tagHttpRequest* aRequest, const CRtString& aContent) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_replies.push_back({aRequest->action, aRequest->object, aRequest->rt,
                                 aRequest->UserNumber(), aContent, aRequest->handle,
                                 std::this_thread::get_id()});
        }
        // Waits outside the lock, so a test can still call Replies() while the hook is held up.
        if (hold) hold->Wait(std::chrono::seconds(20));
        return keepPending ? -1 : 0;
    }
    // Action 1 alone has a file; the empty name for the others is what makes ReadFromFile fail.
    CRtString GetActionFile(int aAction) override {
        return aAction == 1 ? CRtString("reply.xml") : CRtString();
    }
    std::vector<Reply> Replies() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_replies;
    }
    bool WaitForReplies(size_t aCount) const {
        return threadtest::WaitUntil([&] { return Replies().size() >= aCount; });
    }
    // Sends asynchronously. The number travels with the request as owned user data and comes back
    // in the hook as UserNumber(), which tells replies apart.
    int Send(int aAction, const std::string& aText, unsigned aNumber) {
        CRtAutoPtr<ISiteClient> site = GetSiteClient();
        return Request(site.Get(), aAction, aText,
                       std::unique_ptr<unsigned int>(new unsigned int(aNumber)), true, nullptr);
    }
    // Sends synchronously under the fixed action 48: the call blocks until the reply is in aReply
    // or an error is returned.
    int SendSync(const std::string& aText, CRtString& aReply) {
        CRtAutoPtr<ISiteClient> site = GetSiteClient();
        return Request(site.Get(), 48, aText, nullptr, false, &aReply);
    }
    // Atomic because the test changes it while the hook may read it on another thread.
    std::atomic<bool> keepPending{false};
    // A plain pointer, so it must be set before a request is sent.
    threadtest::Latch* hold = nullptr;  // the hook waits for it to open

private:
    mutable std::mutex m_mutex;
    std::vector<Reply> m_replies;
};

// Its funcName is the key the tests give to SetNext, so a scripted answer applies to this request.
const char kInfoText[] = "remoteServlet?funcName=getConfInfo&confId=12";

}  // namespace

// The second argument of InitSite asks for a closing slash on a non-empty path: "conf" becomes
// "conf/" with 1 and stays "conf" with 0. A bare "/" after the host clears the prefix, while an
// address that ends at the host leaves the one set before.
TEST(CWebAccessBase, InitSiteSplitsTheAddressIntoSiteUrlAndPathPrefix) {
    const struct {
        const char* address;
        int slash;
        const char* prefixBefore;
        const char* siteUrl;
        const char* prefix;
    } cases[] = {
        {"http://127.0.0.1:1/a/b", 1, "", "http://127.0.0.1:1/", "a/b/"},
        {"http://127.0.0.1:1/a/b/", 1, "", "http://127.0.0.1:1/", "a/b/"},
        {"http://127.0.0.1:1/", 1, "kept/", "http://127.0.0.1:1/", ""},
        {"http://127.0.0.1:1", 1, "kept/", "http://127.0.0.1:1/", "kept/"},
        {"http://127.0.0.1:1/conf", 0, "", "http://127.0.0.1:1/", "conf"},
        {"http://127.0.0.1:1/conf", 1, "", "http://127.0.0.1:1/", "conf/"},
        {"host/x", 1, "", "host/", "x/"},
    };
    for (const auto& c : cases) {
        Access access;
        access.SetPathPrefix(c.prefixBefore);
        EXPECT_EQ(0, access.InitSite(c.address, c.slash)) << c.address;
        EXPECT_EQ(c.siteUrl, std::string(access.GetSiteUrl())) << c.address;
        EXPECT_EQ(c.prefix, std::string(access.GetPathPrefix())) << c.address;
        EXPECT_NE(nullptr, access.GetSiteClient().Get());
    }
    // Reopening closes first: a prefix a subclass had set is gone.
    Access access;
    // Opens a site first, so that the second InitSite has something to close. Its address has no
    // path and would by itself keep "meeting/", as the "kept/" case shows, so the empty prefix
    // comes from the closing.
    ASSERT_EQ(0, access.InitSite("http://127.0.0.1:1/", 1));
    access.SetPathPrefix("meeting/");
    ASSERT_EQ(0, access.InitSite("http://127.0.0.1:1", 1));
    EXPECT_EQ("", std::string(access.GetPathPrefix()));
    access.CloseSite();
    EXPECT_EQ(nullptr, access.GetSiteClient().Get());
    EXPECT_EQ("", std::string(access.GetSiteUrl()));
}

TEST(CWebAccessBase, RequestsCarryPrefixTextAndANewCallIdAndRepliesReachTheHookOnceByHandle) {
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    Access access;
    ASSERT_EQ(0, access.InitSite(site.Url("/conf"), 1));
    LogCapture log;
    const int kCount = 4;
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(0, access.Send(31, std::string(kInfoText) + "&password=s3cr3t", 100 + i));
    ASSERT_TRUE(access.WaitForReplies(kCount));
    ASSERT_TRUE(site.WaitForRequests(kCount));
    // Requests may arrive and be answered in any order, so objects and numbers are compared as
    // sets.
    std::set<std::string> objects;
    const std::regex shape(std::string("conf/remoteServlet\\?funcName=getConfInfo&confId=12"
                                       "&password=s3cr3t&rtCallID=") +
                           kUuid);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_TRUE(std::regex_match(site.Object(i), shape)) << site.Object(i);
        objects.insert(site.Object(i));
    }
    // The texts are identical, so four distinct objects can come only from four distinct call
    // identifiers.
    EXPECT_EQ(static_cast<size_t>(kCount), objects.size()) << "a call identifier repeated";
    std::set<unsigned> numbers;
    for (const Reply& reply : access.Replies()) {
        EXPECT_EQ(31, reply.action);
        EXPECT_EQ(0, reply.rt);
        // The object stored with the request is the full one the site received, prefix and call
        // identifier included.
        EXPECT_EQ(1u, objects.count(reply.object)) << reply.object;
        EXPECT_NE(std::string::npos, reply.content.find("<subject>Weekly</subject>"));
        // The hook runs on another thread than the sender's, so an override has to guard its own
        // state.
        EXPECT_NE(std::this_thread::get_id(), reply.thread);
        numbers.insert(reply.number);
    }
    EXPECT_EQ((std::set<unsigned>{100, 101, 102, 103}), numbers);
    EXPECT_EQ(0u, access.PendingRequests());
    // The log has the action and the masked object, the reply's length, never its body.
    EXPECT_TRUE(log.InfoHas("CWebAccessBase::Request action=31,objName=conf/remoteServlet?"
                            "funcName=getConfInfo&confId=12&password=***&rtCallID="));
    // The site did receive the password unchanged, as the pattern above requires; masking touches
    // the log alone.
    EXPECT_FALSE(log.InfoHas("s3cr3t"));
    EXPECT_FALSE(log.InfoHas("Weekly"));
    EXPECT_TRUE(log.InfoHas("CWebAccessBase::OnRequest aResult:0 aContent length:"));
}

TEST(CWebAccessBase, AReplyForAnUnknownHandleIs10008AndAKeptRecordStaysUnderItsHandle) {
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    Access access;
    ASSERT_EQ(0, access.InitSite(site.Url(), 1));
    // With nothing pending, any handle is unknown, and the hook is not called.
    EXPECT_EQ(RT_ERROR_INVALID_ARG, access.DispatchReply(12345, 0, "x"));
    // With the hook returning -1, the record outlives its first reply and can be dispatched to
    // again.
    access.keepPending = true;
    ASSERT_EQ(0, access.Send(31, kInfoText, 5));
    ASSERT_TRUE(access.WaitForReplies(1));
    ASSERT_TRUE(threadtest::WaitUntil([&] { return access.PendingRequests() == 1; }));
    unsigned long handle = access.Replies()[0].handle;
    // One record is pending, so the next handle up matches none, and the failed dispatch must
    // leave that record alone.
    EXPECT_EQ(RT_ERROR_INVALID_ARG, access.DispatchReply(handle + 1, 0, "x"));
    EXPECT_EQ(1u, access.PendingRequests());
    access.keepPending = false;
    // DispatchReply runs the hook before it returns, so the second reply is checked without
    // waiting. It carries the new result 7 but the original number 5, and the hook's 0 now removes
    // the record.
    EXPECT_EQ(0, access.DispatchReply(handle, 7, "again"));
    ASSERT_EQ(2u, access.Replies().size());
    EXPECT_EQ(7, access.Replies()[1].rt);
    EXPECT_EQ(5u, access.Replies()[1].number);
    EXPECT_EQ("again", access.Replies()[1].content);
    EXPECT_EQ(0u, access.PendingRequests());
}

TEST(CWebAccessBase, AnUnansweredRequestWhoseSiteGoesAwayReachesTheHookWithAnError) {
    std::unique_ptr<TestConfSite> site(new TestConfSite);
    ASSERT_TRUE(site->Started());
    Access access;
    ASSERT_EQ(0, access.InitSite(site->Url(), 1));
    // Keeps the request pending, so that destroying the site below breaks a connection that still
    // awaits its reply.
    site->SetNext("getConfInfo", TestConfSite::NoAnswer());
    ASSERT_EQ(0, access.Send(31, kInfoText, 1));
    // The request must have arrived before the site goes, or the test would cover a failed connect
    // instead.
    ASSERT_TRUE(site->WaitForRequests(1));
    site.reset();
    ASSERT_TRUE(access.WaitForReplies(1));
    EXPECT_NE(0, access.Replies()[0].rt);
}

// If destruction did not wait, the hook would go on to use members of a destroyed object. A latch
// holds the hook inside the callback while a second thread destroys the access object.
TEST(CWebAccessBase, DestructionWaitsForAReplyThatIsBeingHandedOver) {
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    std::unique_ptr<Access> access(new Access);
    threadtest::Latch hold;
    access->hold = &hold;
    ASSERT_EQ(0, access->InitSite(site.Url(), 1));
    ASSERT_EQ(0, access->Send(31, kInfoText, 1));
    ASSERT_TRUE(access->WaitForReplies(1));  // the hook is running and waits
    std::atomic<bool> destroyed{false};
    std::thread destroyer([&] {
        // Runs ~Access, and so Destory, which has to block until the hook returns.
        access.reset();
        destroyed = true;
    });
    // The destroyer is blocked while the hook runs: nothing it waits for is opened before.
    EXPECT_FALSE(threadtest::WaitUntil([&] { return destroyed.load(); },
                                       std::chrono::milliseconds(200)));
    hold.Open();
    EXPECT_TRUE(threadtest::WaitUntil([&] { return destroyed.load(); }));
    destroyer.join();
}

TEST(CWebAccessBase, CancelCloseAndReopenDropPendingRequestsWithoutTheHook) {
    const char* ways[] = {"CancelRequests", "CloseSite", "InitSite"};
    for (const char* way : ways) {
        std::unique_ptr<TestConfSite> site(new TestConfSite);
        // A second, answering site for the request that follows the cancellation.
        TestConfSite control;
        ASSERT_TRUE(site->Started() && control.Started());
        Access access;
        ASSERT_EQ(0, access.InitSite(site->Url(), 1));
        // One unanswered reply is scripted for each of the two requests sent below.
        site->SetNext("getConfInfo", TestConfSite::NoAnswer());
        site->SetNext("getConfInfo", TestConfSite::NoAnswer());
        ASSERT_EQ(0, access.Send(31, kInfoText, 1));
        ASSERT_EQ(0, access.Send(31, kInfoText, 2));
        ASSERT_TRUE(site->WaitForRequests(2));
        EXPECT_EQ(2u, access.PendingRequests());
        if (std::string(way) == "CancelRequests") access.CancelRequests();
        if (std::string(way) == "CloseSite") access.CloseSite();
        if (std::string(way) == "InitSite") {
            ASSERT_EQ(0, access.InitSite(control.Url(), 1));
        }
        EXPECT_EQ(0u, access.PendingRequests()) << way;
        // For a request still pending, a broken connection would reach the hook as an error, so
        // this would expose one that was not really dropped.
        site.reset();  // the cancelled requests' connections break now
        ASSERT_EQ(0, access.InitSite(control.Url(), 1));
        ASSERT_EQ(0, access.Send(31, kInfoText, 3));
        ASSERT_TRUE(access.WaitForReplies(1)) << way;
        // Request 3 went out last, so a single reply with number 3 shows that 1 and 2 had not
        // reached the hook by then.
        ASSERT_EQ(1u, access.Replies().size()) << way;
        EXPECT_EQ(3u, access.Replies()[0].number) << way;
    }
}

// The host and scheme of a redirect address are ignored: the rest is requested from the site
// already open, without a new call identifier. After five redirects the call gives up with 4004.
TEST(CWebAccessBase, SynchronousRedirectsGoToTheSameSiteAtMostFiveTimes) {
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    const struct {
        const char* name;
        std::vector<std::string> locations;
        std::string text;
        int result;
        std::vector<std::string> objects;  // after the first request
    } cases[] = {
        {"another host",
         {"http://elsewhere.test:99/x/y?funcName=getConfInfo&q=1"},
         kInfoText, 0, {"x/y?funcName=getConfInfo&q=1"}},
        {"https",
         {"https://127.0.0.1:1/meeting/remoteServlet?funcName=getConfInfo&confId=2"},
         kInfoText, 0, {"meeting/remoteServlet?funcName=getConfInfo&confId=2"}},
        {"three in a row",
         {"http://h/a?funcName=getConfInfo", "http://h/b?funcName=getConfInfo",
          "/c?funcName=getConfInfo"},
         kInfoText, 0, {"a?funcName=getConfInfo", "b?funcName=getConfInfo", "c?funcName=getConfInfo"}},
        // The loop answers with its own address, call identifier included.
        {"a loop", {}, "loop?x=1", 4004, {"=", "=", "=", "=", "="}},
    };
    for (const auto& c : cases) {
        Access access;
        ASSERT_EQ(0, access.InitSite(site.Url(), 1));
        for (const std::string& location : c.locations)
            site.SetNext("getConfInfo", TestConfSite::Redirect(location));
        // The site is shared by all cases, so each one counts from the requests already made.
        size_t before = site.Requests().size();
        CRtString reply;
        EXPECT_EQ(c.result, access.SendSync(c.text, reply)) << c.name;
        std::vector<std::string> requests = site.Requests();
        // The first request plus one per redirect: "three in a row" makes 4, the loop 6.
        ASSERT_EQ(before + 1 + c.objects.size(), requests.size()) << c.name;
        EXPECT_NE(std::string::npos, site.Object(before).find("&rtCallID=")) << c.name;
        for (size_t i = 0; i < c.objects.size(); ++i) {
            // "=" stands for the first request's object, whose call identifier is generated and
            // cannot be written in the table.
            std::string want = c.objects[i] == "=" ? site.Object(before) : c.objects[i];
            EXPECT_EQ(want, site.Object(before + 1 + i)) << c.name;
        }
        if (c.result == 0)
            EXPECT_NE(std::string::npos, reply.find("<subject>Weekly</subject>")) << c.name;
        else
            EXPECT_EQ("", std::string(reply)) << c.name;
        // Synchronous replies, failures included, go to the caller and not through the hook.
        EXPECT_TRUE(access.Replies().empty());
    }
}

TEST(CWebAccessBase, AnUnansweredSynchronousRequestEndsByTheFakeClock) {
    // Behind the wall clock even after the jump: when it goes, time moves on and every timer
    // set meanwhile (the abandoned request's teardown among them) comes due, none far ahead.
    FakeClock clock(time(nullptr) - 300);
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    Access access;
    ASSERT_EQ(0, access.InitSite(site.Url(), 1));
    site.SetNext("getConfInfo", TestConfSite::NoAnswer());
    std::atomic<bool> done{false};
    // Not atomic, so it is read after the join, which makes the caller thread's write visible.
    int result = -1;
    std::thread caller([&] {
        CRtString reply;
        result = access.SendSync(kInfoText, reply);
        done = true;
    });
    // The clock may jump only once the request is out; a timeout that started after the jump would
    // not be due.
    ASSERT_TRUE(site.WaitForRequests(1));
    clock.Advance(CRtTimeValue(101L, 0));
    bool ended = threadtest::WaitUntil([&] { return done.load(); }, std::chrono::seconds(20));
    // Joined before the assertion, because leaving the test with a joinable std::thread terminates
    // the program.
    caller.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(RT_ERROR_TIMEOUT, result);
}

// No InitSite is called, and the client is still null at the end, so the download uses a site of
// its own. A missing file, a redirect, an address without a scheme and one without a path all give
// an empty string.
TEST(CWebAccessBase, GetUrlFileFetchesOnceThroughItsOwnSiteAndGivesEmptyOnFailure) {
    NginxPeer nginx;
    // The length 6 covers the byte 0x89, "PNG", CR and LF, which must come back unchanged.
    nginx.AddFile("logo.png", std::string("\x89PNG\r\n", 6) + "body");
    NGINX_PEER_START_OR_SKIP(nginx);
    Access access;
    const struct {
        std::string url;
        std::string want;
    } cases[] = {
        {nginx.Url("/logo.png"), std::string("\x89PNG\r\n", 6) + "body"},
        {nginx.Url("/missing.png"), ""},
        {nginx.Url(NginxPeer::kRedirectPath), ""},
        {"no-scheme-host/logo.png", ""},
        {"http://127.0.0.1:" + std::to_string(nginx.Port()), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.want, std::string(access.GetUrlFile(c.url))) << c.url;
    EXPECT_EQ(nullptr, access.GetSiteClient().Get());
}

TEST(CWebAccessBase, ReadFromFileReadsAtMost8192BytesOfTheActionsFile) {
    ASSERT_EQ(0, chdir(getenv("BRVK_RT_HOME")));
    Access access;
    CRtString content = "old";
    // Action 2 has no file name, which is an error; a named file that does not exist yet, as in
    // the next call, is a success with empty content.
    EXPECT_EQ(RT_ERROR_FAILURE, access.ReadFromFile(2, content));
    EXPECT_EQ(0, access.ReadFromFile(1, content));  // no file yet
    EXPECT_EQ("", std::string(content));
    const std::string dir = CWebAccessBase::GetWorkDir() + "webAccess";
    ASSERT_EQ(0, system(("mkdir -p '" + dir + "'").c_str()));
    const struct {
        std::string file;
        std::string want;
    } cases[] = {
        {std::string(9000, 'a'), std::string(8192, 'a')},
        {"short", "short"},
        {std::string("ab\0cd", 5), "ab"},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before it is read; truncating removes the longer text of the case before.
        std::ofstream(dir + "/reply.xml", std::ios::binary | std::ios::trunc) << c.file;
        EXPECT_EQ(0, access.ReadFromFile(1, content));
        // 9000 bytes are cut to 8192, and a zero byte ends the text, so "ab", zero, "cd" comes
        // back as "ab".
        EXPECT_EQ(c.want, std::string(content));
    }
}

// Scheme, host and the slash after them are dropped. An address with a scheme but no path is
// returned whole, as is text without any slash.
TEST(CWebAccessBase, TheObjectOfARedirectAddressStartsAfterTheHost) {
    const struct {
        const char* url;
        const char* object;
    } cases[] = {
        {"http://h:1/a/b?c=1", "a/b?c=1"},
        {"https://h/x", "x"},
        {"https://h", "https://h"},
        {"/rel/path", "rel/path"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.object, std::string(CWebAccessBase::findObjFromUrl(c.url))) << c.url;
    std::string uuid = CWebAccessBase::GenerateUUID();
    EXPECT_TRUE(std::regex_match(uuid, std::regex(kUuid))) << uuid;
}

TEST(CWebAccessBase, AnInstalledRecorderWritesMaskedEntries) {
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    Access access;
    const std::string path = std::string(getenv("BRVK_RT_HOME")) + "/base-record.txt";
    // The access object takes ownership of the recorder.
    access.SetRecorder(std::unique_ptr<CWARespRecord>(new CWARespRecord(path)));
    ASSERT_EQ(0, access.InitSite(site.Url(), 1));
    CRtString reply;
    ASSERT_EQ(0, access.SendSync(std::string(kInfoText) + "&token=abcdef", reply));
    // The access object is still alive here, so the entry must reach the file without waiting for
    // the recorder to be destroyed.
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, text.find(" requ:48, remoteServlet?funcName=getConfInfo&confId="
                                           "12&token=***&rtCallID="))
        << text;
    // This element comes from the site's reply, so masking covers the reply as well as the
    // request's token.
    EXPECT_NE(std::string::npos, text.find("<password>***</password>")) << text;
    EXPECT_EQ(std::string::npos, text.find("abcdef"));
}

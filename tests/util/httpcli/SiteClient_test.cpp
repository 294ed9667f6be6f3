/*
 * Checks the part of a site client that does not depend on the transport: its list of open
 * requests, the timer that expires them, cancelling, its lifetime and its settings. TestSite takes
 * the place of a real connection, so a request stays open until a test completes it, cancels it or
 * lets it time out. Requests are made on the test's thread, the timer and the reports run on the
 * worker, and a fake clock shared by both decides when a request is too old.
 */
#include "util/httpcli/SiteClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestSite.h"
#include "support/WorkerTimers.h"
#include "util/httpcli/HttpClient.h"

using namespace workertest;

namespace {

struct Report {
    unsigned long key;
    int result;
    std::string content;
    // Seconds on the fake clock, not real time.
    long atSec;
};

// Reports arrive on the worker thread; the test reads them on its own.
class RecordingSink : public ISiteClientSink {
public:
    explicit RecordingSink(FakeClock& aClock) : m_Clock(aClock) {}
    void OnRequest(unsigned long hRequest, int aResult, const CRtString& aContent) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The clock is read at delivery, so a report carries the tick that caused it.
        m_Reports.push_back({hRequest, aResult, aContent, m_Clock.Now().GetSec()});
    }
    std::vector<Report> Reports() const {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Returns a copy, so the test can look at it while the worker adds more.
        return m_Reports;
    }

private:
    FakeClock& m_Clock;
    mutable std::mutex m_Mutex;
    std::vector<Report> m_Reports;
};

// The time-out timer lives in the worker's timer queue; the test moves the clock one second
// at a time and has the worker check that queue after each step.
class SiteClient : public testing::Test {
protected:
    SiteClient() : sink(clock), site(new TestSite) {
        IHttpClient::Instance();
        worker = CHttpClientWorker::GetCurrent();
        // The worker has to be running before the first request, since the time-out timer is armed
        // there.
        EXPECT_EQ(0, worker->InitAsync());
        site->OpenWith(&sink);
    }
    ~SiteClient() override {
        // Null when the test has given up its reference itself.
        if (site) site->ReleaseReference();
        // Ends the worker with the client, so the next test starts with an empty timer queue.
        IHttpClient::Destroy();
    }

    // Returns once the worker has armed the timer, so that the request's seconds count from now.
    unsigned long Request() {
        unsigned long key = RequestNoWait();
        OnWorker([] {});
        return key;
    }
    // Doesn't wait for the worker, so the timer may not be armed yet on return. Threads that race
    // the worker on purpose use this one.
    unsigned long RequestNoWait() {
        unsigned long key = 0;
        EXPECT_EQ(0, site->RequestAsync(key, "o", "GET", "", nullptr, 0));
        return key;
    }
    void Seconds(int aCount) { PassSeconds(clock, aCount); }
    // Counted from the start of the clock, so it is a request's age only if the request was made
    // before any seconds passed.
    long Elapsed(const Report& aReport) const { return aReport.atSec - kStart; }

    static const long kStart = 1700000000;
    // Must stay declared before sink: members are built in this order, and sink keeps a reference
    // to the clock.
    FakeClock clock{kStart};
    RecordingSink sink;
    CHttpClientWorker* worker = nullptr;
    TestSite* site;
};

}  // namespace

// The timer ticks every 20 seconds and expires one request per tick. At 120 seconds the first
// request is not yet over the limit, so it goes at 140. The second, made at 5, is then 135 seconds
// old and overdue too, but has to wait for the tick at 160.
TEST_F(SiteClient, UnansweredRequestsTimeOutOnePerTickBetween120And140Seconds) {
    unsigned long first = Request();
    Seconds(5);
    unsigned long second = Request();
    Seconds(200);
    std::vector<Report> reports = sink.Reports();
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ(first, reports[0].key);
    EXPECT_EQ(RT_ERROR_UNEXPECTED, reports[0].result);
    EXPECT_EQ("", reports[0].content);
    EXPECT_GT(Elapsed(reports[0]), 120);
    EXPECT_LE(Elapsed(reports[0]), 140);
    EXPECT_EQ(second, reports[1].key);
    EXPECT_EQ(20, Elapsed(reports[1]) - Elapsed(reports[0]));
    // A request that timed out has also left the list.
    EXPECT_EQ(nullptr, site->GetRequest(first));
}

TEST_F(SiteClient, TimerStopsWhenTheListEmptiesAndTheNextRequestStartsItAgain) {
    unsigned long key = Request();
    site->Cancel(key);
    Seconds(20);
    // Cancelling only empties the list; the timer stays armed until its next tick, at most 20
    // seconds later, sees that nothing is left.
    EXPECT_FALSE(WorkerHasTimer()) << "an empty list cancels the timer at its next tick";
    Request();
    EXPECT_TRUE(WorkerHasTimer());
    // One second more than the latest time-out of 140 seconds.
    Seconds(141);
    EXPECT_EQ(1u, sink.Reports().size());
}

TEST_F(SiteClient, CompletionIsReportedOnceAndNeverAgainByTheTimer) {
    unsigned long key = Request();
    CRequestItem* item = site->GetRequest(key);
    ASSERT_NE(nullptr, item);
    // Completed on the worker, where a real answer would arrive and where the timer runs as well.
    OnWorker([&] {
        item->Content() = "<ok/>";
        site->OnRequestComplete(0, item);
    });
    // Well past the time-out, so a completed request still in the list would be reported a second
    // time.
    Seconds(200);
    std::vector<Report> reports = sink.Reports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(0, reports[0].result);
    EXPECT_EQ("<ok/>", reports[0].content);
    EXPECT_EQ(nullptr, site->GetRequest(key));
}

TEST_F(SiteClient, CancelledOrUnknownHandlesAreNeverReportedAndOnlyWarnedAbout) {
    unsigned long key = Request();
    site->Cancel(key);
    // Capturing starts after the first cancel, which was valid. The two that follow find no
    // request and must do no more than log that.
    LogCapture log;
    site->Cancel(key);
    site->Cancel(987654321);
    Seconds(200);
    EXPECT_TRUE(sink.Reports().empty());
    EXPECT_TRUE(log.ErrorHas("CSiteClient::Cancel_i, cann't find request. hRequest=987654321") ||
                log.InfoHas("CSiteClient::Cancel_i, cann't find request. hRequest=987654321"));
}

TEST_F(SiteClient, WithoutASinkNothingIsReportedNowOrLater) {
    site->OpenWith(nullptr);
    unsigned long key = Request();
    // Long enough for the request to expire with nobody to tell. It is dropped all the same, so
    // attaching the sink afterwards brings no late report.
    Seconds(150);
    site->OpenWith(&sink);
    Seconds(150);
    EXPECT_TRUE(sink.Reports().empty());
    EXPECT_EQ(nullptr, site->GetRequest(key));
}

TEST_F(SiteClient, TheLastReleaseOffTheWorkerDeletesOnTheWorkerAndReportsNothing) {
    Request();
    ASSERT_TRUE(WorkerHasTimer());
    std::atomic<bool> onWorker{false};
    // Has to be set before the release, since the object may be gone at any moment after it.
    site->onDestroyed = [&] { onWorker = worker->IsWorkerThread(); };
    site->ReleaseReference();
    // Keeps the fixture's destructor from releasing the same reference again.
    site = nullptr;
    Seconds(200);
    EXPECT_TRUE(onWorker) << "the timer's queue belongs to the worker";
    EXPECT_TRUE(sink.Reports().empty());
}

// Under AddressSanitizer a timer left in the gone worker's queue is a use after free.
TEST_F(SiteClient, ASiteHeldPastTheClientsEndHasNoTimerInTheGoneWorker) {
    Request();
    ASSERT_TRUE(WorkerHasTimer());
    pid_t worker = 0;
    // The kernel's thread id is known only to the thread itself, so it is read on the worker.
    OnWorker([&] { worker = threadtest::KernelThreadId(); });
    IHttpClient::Destroy();
    // Linux lists the threads of a process here by kernel id, and the entry vanishes once the
    // thread has ended.
    const std::string task = "/proc/self/task/" + std::to_string(worker);
    ASSERT_TRUE(threadtest::WaitUntil([&] { return access(task.c_str(), F_OK) != 0; }))
        << "the worker thread ends";
    // By now the worker and its queue no longer exist, so the site's destructor must not have a
    // timer left to cancel.
    site->ReleaseReference();
    site = nullptr;
    EXPECT_EQ(nullptr, CHttpClient::GetInstance());
    EXPECT_EQ(nullptr, CHttpClientWorker::GetCurrent());
}

TEST_F(SiteClient, RequestsAndCancelsFromManyThreadsLeaveNoTimerOnceAllAreGone) {
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([this] {
            // Each request is cancelled at once, so 4 * 200 = 800 requests pass through the list
            // while the worker arms and cancels the timer.
            for (int i = 0; i < 200; ++i) site->Cancel(RequestNoWait());
        });
    }
    // Moves the clock while the callers are still busy, so that ticks can fall between their
    // requests and cancels.
    Seconds(30);
    for (std::thread& caller : callers) caller.join();
    // A starved worker may not have armed the timer for the callers' last request yet; once it
    // has, the timer's next tick, at most one interval away, finds the list empty.
    OnWorker([] {});
    Seconds(20);
    EXPECT_FALSE(WorkerHasTimer());
    EXPECT_TRUE(sink.Reports().empty());
    // Shows that the timer can still be armed after the race, not merely that it is gone.
    unsigned long last = Request();
    Seconds(141);
    std::vector<Report> reports = sink.Reports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(last, reports[0].key);
}

TEST_F(SiteClient, OptionsZeroAndOneAreKnownAndOthersRefused) {
    int on = 1, off = 0;
    // The reserved option is accepted but leaves the proxy flag alone.
    EXPECT_EQ(0, site->SetOption(SITE_OPTION_RESERVED, &on));
    EXPECT_EQ(0, site->IsUseProxy());
    EXPECT_EQ(RT_ERROR_NOT_IMPLEMENTED, site->SetOption(static_cast<SiteOption>(2), &on));
    EXPECT_EQ(0, site->IsUseProxy());
    EXPECT_EQ(0, site->SetOption(SITE_OPTION_USE_PROXY, &on));
    EXPECT_EQ(1, site->IsUseProxy());
    EXPECT_EQ(0, site->SetOption(SITE_OPTION_USE_PROXY, &off));
    EXPECT_EQ(0, site->IsUseProxy());
}

TEST_F(SiteClient, TestProxyRequestsThroughTheProxyAndRestoresTheFlag) {
    EXPECT_EQ(0, site->TestProxy());
    // TestSite noted the flag during the synchronous request: it was on then, although it was off
    // before and is off again afterwards.
    EXPECT_EQ(1, site->lastSyncProxy);
    EXPECT_EQ(0, site->IsUseProxy());
}

TEST_F(SiteClient, ProxySettingsAreKeptAndPasswordsNeverLogged) {
    LogCapture log;
    EXPECT_EQ(0, site->SetProxy("alice", "pr0xyS3cret", "127.0.0.1", 3128,
                                CRtHttpProxyInfo::PROXY_TYPE_SOCKS5));
    site->SetLogin("bob", "l0ginS3cret");
    EXPECT_EQ("alice", site->GetProxyUser());
    EXPECT_EQ("pr0xyS3cret", site->GetProxyPassword());
    EXPECT_EQ("127.0.0.1", site->GetProxyUrl());
    EXPECT_EQ(3128, site->GetProxyPort());
    EXPECT_EQ(CRtHttpProxyInfo::PROXY_TYPE_SOCKS5, site->GetProxyType());
    EXPECT_TRUE(log.InfoHas("CSiteClient::SetProxy, aName=alice,aUrl=127.0.0.1,aPort=3128"));
    EXPECT_TRUE(log.InfoHas("CSiteClient::SetLogin, userName=bob"));
    // Both passwords contain this text, so one search covers the two of them.
    EXPECT_EQ(std::string::npos, log.Info().find("S3cret"));
}

#include "SiteClient.h"

#include <gtest/gtest.h>

#include <vector>

#include "FakeClock.h"
#include "LogCapture.h"
#include "RtThreadManager.h"
#include "RtTimerQueueOrderedList.h"
#include "TestSite.h"

namespace {

struct Report {
    unsigned long key;
    int result;
    std::string content;
    long atSec;
};

class RecordingSink : public ISiteClientSink {
public:
    explicit RecordingSink(FakeClock& aClock) : m_Clock(aClock) {}
    void OnRequest(unsigned long hRequest, int aResult, const CRtString& aContent) override {
        reports.push_back({hRequest, aResult, aContent, m_Clock.Now().GetSec()});
    }
    std::vector<Report> reports;

private:
    FakeClock& m_Clock;
};

// The test thread owns the time-out timer's queue and moves the clock one second at a time.
class SiteClient : public testing::Test {
protected:
    SiteClient() : sink(clock) {
        CRtThreadManager::SetCurrentThreadTimerQueue(&queue);
        site.OpenWith(&sink);
    }
    ~SiteClient() override { CRtThreadManager::SetCurrentThreadTimerQueue(nullptr); }

    unsigned long Request(const char* aObject = "o") {
        unsigned long key = 0;
        EXPECT_EQ(0, site.RequestAsync(key, aObject, "GET", "", nullptr, 0));
        return key;
    }
    void Seconds(int aCount) {
        for (int i = 0; i < aCount; ++i) {
            clock.Advance(CRtTimeValue(1L));
            queue.CheckExpire();
        }
    }
    long Elapsed(const Report& aReport) const { return aReport.atSec - kStart; }

    static const long kStart = 1700000000;
    FakeClock clock{kStart};
    CRtTimerQueueOrderedList queue{nullptr};
    RecordingSink sink;
    TestSite site;
};

}  // namespace

TEST_F(SiteClient, UnansweredRequestsTimeOutOnePerTickBetween120And140Seconds) {
    unsigned long first = Request();
    Seconds(5);
    unsigned long second = Request();
    Seconds(200);
    ASSERT_EQ(2u, sink.reports.size());
    EXPECT_EQ(first, sink.reports[0].key);
    EXPECT_EQ(RT_ERROR_UNEXPECTED, sink.reports[0].result);
    EXPECT_EQ("", sink.reports[0].content);
    EXPECT_GT(Elapsed(sink.reports[0]), 120);
    EXPECT_LE(Elapsed(sink.reports[0]), 140);
    EXPECT_EQ(second, sink.reports[1].key);
    EXPECT_EQ(20, Elapsed(sink.reports[1]) - Elapsed(sink.reports[0]));
    EXPECT_EQ(nullptr, site.GetRequest(first));
}

TEST_F(SiteClient, TimerStopsWhenTheListEmptiesAndTheNextRequestStartsItAgain) {
    unsigned long key = Request();
    site.Cancel(key);
    Seconds(20);
    EXPECT_EQ(CRtTimeValue::s_tvMax, queue.GetEarliestTime())
        << "an empty list cancels the timer at its next tick";
    Request();
    EXPECT_NE(CRtTimeValue::s_tvMax, queue.GetEarliestTime());
    Seconds(141);
    EXPECT_EQ(1u, sink.reports.size());
}

TEST_F(SiteClient, CompletionIsReportedOnceAndNeverAgainByTheTimer) {
    unsigned long key = Request();
    CRequestItem* item = site.GetRequest(key);
    ASSERT_NE(nullptr, item);
    item->Content() = "<ok/>";
    site.OnRequestComplete(0, item);
    Seconds(200);
    ASSERT_EQ(1u, sink.reports.size());
    EXPECT_EQ(0, sink.reports[0].result);
    EXPECT_EQ("<ok/>", sink.reports[0].content);
    EXPECT_EQ(nullptr, site.GetRequest(key));
}

TEST_F(SiteClient, CancelledOrUnknownHandlesAreNeverReportedAndOnlyWarnedAbout) {
    unsigned long key = Request();
    site.Cancel(key);
    LogCapture log;
    site.Cancel(key);
    site.Cancel(987654321);
    Seconds(200);
    EXPECT_TRUE(sink.reports.empty());
    EXPECT_TRUE(log.ErrorHas("CSiteClient::Cancel_i, cann't find request. hRequest=987654321") ||
                log.InfoHas("CSiteClient::Cancel_i, cann't find request. hRequest=987654321"));
}

TEST_F(SiteClient, WithoutASinkNothingIsReportedNowOrLater) {
    site.OpenWith(nullptr);
    unsigned long key = Request();
    Seconds(150);
    site.OpenWith(&sink);
    Seconds(150);
    EXPECT_TRUE(sink.reports.empty());
    EXPECT_EQ(nullptr, site.GetRequest(key));
}

TEST_F(SiteClient, OptionsZeroAndOneAreKnownAndOthersRefused) {
    int on = 1, off = 0;
    EXPECT_EQ(0, site.SetOption(SITE_OPTION_RESERVED, &on));
    EXPECT_EQ(0, site.IsUseProxy());
    EXPECT_EQ(RT_ERROR_NOT_IMPLEMENTED, site.SetOption(static_cast<SiteOption>(2), &on));
    EXPECT_EQ(0, site.IsUseProxy());
    EXPECT_EQ(0, site.SetOption(SITE_OPTION_USE_PROXY, &on));
    EXPECT_EQ(1, site.IsUseProxy());
    EXPECT_EQ(0, site.SetOption(SITE_OPTION_USE_PROXY, &off));
    EXPECT_EQ(0, site.IsUseProxy());
}

TEST_F(SiteClient, TestProxyRequestsThroughTheProxyAndRestoresTheFlag) {
    EXPECT_EQ(0, site.TestProxy());
    EXPECT_EQ(1, site.lastSyncProxy);
    EXPECT_EQ(0, site.IsUseProxy());
}

TEST_F(SiteClient, ProxySettingsAreKeptAndPasswordsNeverLogged) {
    LogCapture log;
    EXPECT_EQ(0, site.SetProxy("alice", "pr0xyS3cret", "127.0.0.1", 3128,
                               CRtHttpProxyInfo::PROXY_TYPE_SOCKS5));
    site.SetLogin("bob", "l0ginS3cret");
    EXPECT_EQ("alice", site.GetProxyUser());
    EXPECT_EQ("pr0xyS3cret", site.GetProxyPassword());
    EXPECT_EQ("127.0.0.1", site.GetProxyUrl());
    EXPECT_EQ(3128, site.GetProxyPort());
    EXPECT_EQ(CRtHttpProxyInfo::PROXY_TYPE_SOCKS5, site.GetProxyType());
    EXPECT_TRUE(log.InfoHas("CSiteClient::SetProxy, aName=alice,aUrl=127.0.0.1,aPort=3128"));
    EXPECT_TRUE(log.InfoHas("CSiteClient::SetLogin, userName=bob"));
    EXPECT_EQ(std::string::npos, log.Info().find("S3cret"));
}

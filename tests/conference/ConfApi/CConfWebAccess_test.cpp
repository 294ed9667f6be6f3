// The web-access adapter's ties to the process-wide web-service client.
#include "conference/ConfApi/CConfWebAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "conference/ConfApi/CConfManagerCore.h"
#include "conference/WebAccess/IWebBase.h"
#include "conference/WebAccess/WebConfImp.h"
#include "support/TestConfSite.h"
#include "support/ThreadTestUtil.h"
#include "support/WorkerTimers.h"

namespace {

// A manager that only counts the asynchronous site answers the adapter hands it.
class CountingManager : public CConfManagerCore {
public:
    IConfClient* GetConfClientInstance() override { return nullptr; }
    void OnSiteInfo(int aResult) override {
        lastResult = aResult;
        ++siteInfos;
    }
    std::atomic<int> siteInfos{0};
    std::atomic<int> lastResult{-100};
};

// A synchronous request runs on the HTTP client's worker after the replies it is still handing
// over, so that nothing is cancelled while it finishes.
void LetRepliesSettle(const TestConfSite& aSite) {
    WebConfImp conf;
    conf.SetData(aSite.Url(), "settle");
    CRtString confId = "settle", text;
    WAConfInfo info;
    conf.GetConferenceInfo(1, confId, 29, "acme", text, info);
    // The answer's connection is closed after the caller has it, in the same turn of the worker.
    workertest::OnWorker([] {});
}

TEST(WebAccess, AnAsynchronousSiteAnswerReachesTheManagerAndNoneAfterTheAdapterIsGone) {
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    std::unique_ptr<CountingManager> manager(new CountingManager);
    ASSERT_EQ(0, manager->SetSite(site.Url().c_str(), true));
    ASSERT_TRUE(threadtest::WaitUntil([&] { return manager->siteInfos == 1; }));
    EXPECT_EQ(0, manager->lastResult.load());
    char name[5] = {};
    manager->GetSiteName(name, 4);
    EXPECT_STREQ("acme", name);
    LetRepliesSettle(site);
    manager.reset();

    // The singleton answers into nobody: a pointer left behind would be called here.
    WASiteInfo info;
    size_t before = site.Requests().size();
    ASSERT_EQ(0, IWebBase::Instance()->GetSiteInfo(info, site.Url(), CRtString(), RT_CK_LANGUAGE(0),
                                                   0, true));
    ASSERT_TRUE(site.WaitForRequests(before + 1));
    LetRepliesSettle(site);
}

}  // namespace

// The manager the client holds, over the library root's components and main thread: which
// thread each moved call runs on, and that nothing posted outlives it.
#include "conference/ConfApi/CConfManagerIOS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "conference/ConfApi/ConfThread.h"
#include "conference/ConfController/IConfControllerComponent.h"
#include "conference/IOSAdapter/CIOSAdapter.h"
#include "support/ConfManagerDoubles.h"
#include "support/TestConfSite.h"
#include "util/framework/RtThread.h"

namespace {

using confmanagertest::RecordingClientSink;
using confmanagertest::RecordingManagerSink;

// A conference that runs already: joined, not started.
const char kRunningConf[] =
    "<r><return>0</return><message><confId>77</confId><status>1</status>"
    "<confType>302</confType></message></r>";

// The thread is looked up on each call because it exists only after the suite's ConfInit. Nothing
// here starts it.
CRtThread* MainThread() {
    return CRtThreadManager::Instance()->GetThread(CRtThreadManager::TT_MAIN);
}

// Holds a thread's queue until it goes, so that a test sees what was posted meanwhile. The
// latches outlive it: the held thread may still be leaving the wait.
class Hold {
public:
    // Posts one event that opens the first latch and then blocks on the second. The constructor
    // returns only once the first has opened, so the thread is known to sit inside that event and
    // whatever is posted later queues up behind it. It must be created on another thread, since
    // the held thread could not run the event while waiting here.
    explicit Hold(CRtThread* aThread)
        : m_held(std::make_shared<threadtest::Latch>()),
          m_release(std::make_shared<threadtest::Latch>()) {
        // The event captures copies of the shared pointers, not this, so the latches stay alive
        // until the event itself is gone.
        std::shared_ptr<threadtest::Latch> held = m_held, release = m_release;
        aThread->GetEventQueue()->PostEvent(threadtest::MakeEvent([held, release] {
            held->Open();
            // The wait is bounded at 60 seconds, so a scope that lasted longer would let the queue
            // run on early.
            release->Wait(std::chrono::milliseconds(60000));
        }));
        EXPECT_TRUE(m_held->Wait());
    }
    ~Hold() { m_release->Open(); }

private:
    std::shared_ptr<threadtest::Latch> m_held, m_release;
};

// The adapter and its client component live for the whole suite, while the site, the sinks and the
// manager are made anew for each test. A test therefore must not leave a pointer to its own sinks
// in the component.
class ManagerIOS : public testing::Test {
protected:
    static void SetUpTestSuite() { CIOSAdapter::GetInstance()->ConfInit(nullptr, 0); }
    static void TearDownTestSuite() { CIOSAdapter::GetInstance()->ConfExit(nullptr, 0); }

    // The client's sink goes into the component before the manager is used, so that tests can tell
    // it from the relay put in its place later. The site is set before the login, which is sent to
    // it.
    ManagerIOS() : manager(new CConfManagerIOS) {
        EXPECT_TRUE(site.Started());
        RunOnMain([&] { Component()->SetSink(&clientSink); });
        manager->SetSink(&sink);
        EXPECT_EQ(0, manager->SetSite(site.Url().c_str(), false));
        EXPECT_EQ(0, manager->Login("ann", "pa ss&word"));
    }
    // Order matters: outstanding replies settle while the manager still stands, then the manager
    // goes, and last the component forgets the sink, which it would otherwise outlive. The manager
    // may already be null, as some tests delete it themselves.
    ~ManagerIOS() override {
        if (manager) confmanagertest::LetRepliesSettle(*manager);
        manager.reset();
        RunOnMain([&] { Component()->SetSink(nullptr); });
    }
    // Tests touch the component's sink only through RunOnMain. Comparing the bare pointer needs no
    // such care.
    static IConfClientComponent* Component() {
        return CIOSAdapter::GetInstance()
            ->GetControllerComponent()
            ->GetComponentSet()
            ->m_pConfClient;
    }
    // Callers capture locals by reference and read them on the next line, so this relies on RunOn
    // coming back only after the function has run.
    static void RunOnMain(std::function<void()> aFn) {
        threadtest::RunOn(MainThread()->GetEventQueue(), std::move(aFn));
    }
    std::thread::id MainThreadId() {
        std::thread::id id;
        RunOnMain([&] { id = std::this_thread::get_id(); });
        return id;
    }

    TestConfSite site;
    RecordingManagerSink sink;
    RecordingClientSink clientSink;
    std::unique_ptr<CConfManagerIOS> manager;
};

TEST_F(ManagerIOS, AJoinFromAnotherThreadReturnsAtOnceAndRunsOnTheMainThreadWithCopiedTexts) {
    site.SetNext("getConfInfo", TestConfSite::Body(kRunningConf));
    // A refused join ends on the main thread with the manager's own report.
    site.SetNext("joinConf", TestConfSite::Return(-10));
    {
        // With the main thread held, the zero from JoinConf can only mean that the call was
        // accepted, not that the join has run.
        Hold hold(MainThread());
        // The buffers fit their texts exactly, terminator included: three bytes for "77", five for
        // "Nick". They are overwritten and freed before the main thread can run the join, so a
        // queued pointer instead of a copy would spoil the values checked at the end.
        std::unique_ptr<char[]> id(new char[3]), password(new char[3]), nick(new char[5]);
        strcpy(id.get(), "77");
        strcpy(password.get(), "pw");
        strcpy(nick.get(), "Nick");
        EXPECT_EQ(0, manager->JoinConf(id.get(), password.get(), nick.get()));
        memset(id.get(), 'x', 2);
        id.reset();
        password.reset();
        nick.reset();
        EXPECT_EQ(0u, site.RequestsTo("joinConf"));
        EXPECT_EQ(0u, sink.Count());
    }
    ASSERT_TRUE(sink.WaitFor(1));
    // The site's refusal of -10 reaches the sink as the manager's own code -5.
    EXPECT_EQ(std::vector<std::string>{"JoinConf -5"}, sink.Texts());
    EXPECT_EQ(MainThreadId(), sink.All()[0].thread);
    EXPECT_EQ("77", TestConfSite::Param(site.Object(site.Requests().size() - 1), "confId"));
    EXPECT_EQ("Nick", TestConfSite::Param(site.Object(site.Requests().size() - 1), "userName"));
}

TEST_F(ManagerIOS, AJoinOnTheMainThreadRunsThroughBeforeItReturns) {
    site.SetNext("getConfInfo", TestConfSite::Body(kRunningConf));
    site.SetNext("joinConf", TestConfSite::Return(-10));
    // 99 is no count the test could produce, so the check also fails if the posted function never
    // ran.
    size_t reportsWhenReturned = 99;
    // The count is read within the same main-thread event as the join. Nothing posted could run in
    // between, so the single report must have come from inside JoinConf.
    RunOnMain([&] {
        EXPECT_EQ(0, manager->JoinConf("77", "", "Nick"));
        reportsWhenReturned = sink.Count();
    });
    EXPECT_EQ(1u, reportsWhenReturned);
}

// The client frees its sink right after clearing it: a report already running on the main
// thread must have ended by then.
TEST_F(ManagerIOS, ClearingTheSinkWaitsForAReportAlreadyRunning) {
    // Stays in the callback until told to leave and records the report only afterwards, so a
    // recorded text proves that the callback got past the wait.
    struct SlowSink : RecordingManagerSink {
        void OnJoinConf(int aResult) override {
            inside.Open();
            EXPECT_TRUE(leave.Wait());
            RecordingManagerSink::OnJoinConf(aResult);
        }
        threadtest::Latch inside, leave;
    } slow;
    manager->SetSink(&slow);
    site.SetNext("getConfInfo", TestConfSite::Body(kRunningConf));
    site.SetNext("joinConf", TestConfSite::Return(-10));
    EXPECT_EQ(0, manager->JoinConf("77", "", "Nick"));
    // The clearing thread starts only once the report is inside the callback. Otherwise the sink
    // could be cleared first and there would be no running report to wait for.
    ASSERT_TRUE(slow.inside.Wait());
    std::atomic<bool> cleared{false};
    std::thread clearer([&] {
        manager->SetSink(nullptr);
        cleared = true;
    });
    // The report is still running: clearing does not return meanwhile.
    EXPECT_FALSE(threadtest::WaitUntil([&] { return cleared.load(); },
                                       std::chrono::milliseconds(200)));
    slow.leave.Open();
    clearer.join();
    EXPECT_TRUE(cleared.load());
    EXPECT_EQ(std::vector<std::string>{"JoinConf -5"}, slow.Texts());
}

TEST_F(ManagerIOS, TheRelayIsInstalledOnTheMainThreadAndGivenBackWhenTheManagerGoes) {
    site.SetNext("getConfInfo", TestConfSite::Body(kRunningConf));
    site.SetNext("joinConf", TestConfSite::Return(-10));
    // This call comes from the test's thread, so the relay appears in the component some time
    // later. The loop below polls for it on the main thread.
    EXPECT_EQ(0, manager->LeaveConf());
    IConfClientSink* relay = nullptr;
    ASSERT_TRUE(threadtest::WaitUntil([&] {
        RunOnMain([&] { relay = Component()->GetSink(); });
        return relay != &clientSink;
    }));
    // A role update given to the relay must arrive unchanged at the client's sink, which shows
    // that the relay passes such calls on.
    RunOnMain([&] { relay->OnUserRoleUpdate(4, 1); });
    EXPECT_EQ(std::vector<std::string>{"Role 4 1"}, clientSink.Texts());
    manager.reset();
    RunOnMain([&] { relay = Component()->GetSink(); });
    EXPECT_EQ(&clientSink, relay);
}

TEST_F(ManagerIOS, CallsStillQueuedRunBeforeTheManagerIsDeleted) {
    site.SetNext("getConfInfo", TestConfSite::Body(kRunningConf));
    site.SetNext("joinConf", TestConfSite::Return(-10));
    // The deletion runs on a second thread because this one has to leave the scope and release the
    // main thread. Waiting here for the queued calls would block the very release they need.
    std::unique_ptr<std::thread> deleting;
    {
        Hold hold(MainThread());
        manager->JoinConf("77", "", "Nick");
        manager->LeaveConf();
        deleting.reset(new std::thread([&] { manager.reset(); }));
    }
    deleting->join();
    // Both ran on a manager that still stood: the join made its report.
    ASSERT_LE(1u, sink.Count());
    EXPECT_EQ("JoinConf -5", sink.Texts()[0]);
    EXPECT_EQ(1u, site.RequestsTo("joinConf"));
}

TEST_F(ManagerIOS, TheListRunsOnAThreadOfItsOwnMadeOnceAndReused) {
    manager->GetConfList();
    CRtThread* list = ConfThread::instance().get_thread();
    ASSERT_NE(nullptr, list);
    EXPECT_NE(MainThread(), list);
    ASSERT_TRUE(sink.WaitFor(8));
    {
        // While the list thread is held, the second call returns without a request being sent, and
        // the thread pointer stays the same: the work was queued on the existing thread.
        Hold hold(list);
        size_t lists = site.RequestsTo("getConfList");
        manager->GetConfList();
        EXPECT_EQ(lists, site.RequestsTo("getConfList"));
        EXPECT_EQ(list, ConfThread::instance().get_thread());
    }
    // The sink is not cleared in between, so 16 is the running total of two lists of eight lines
    // each.
    ASSERT_TRUE(sink.WaitFor(16));
    EXPECT_EQ(2u, site.RequestsTo("getConfList"));
}

TEST_F(ManagerIOS, TheComponentGettersAnswerNullAndTheLoginReachesTheSecondSink) {
    EXPECT_EQ(nullptr, manager->GetAudio(nullptr));
    EXPECT_EQ(nullptr, manager->GetConfCtrl(nullptr));
    EXPECT_EQ(nullptr, manager->GetChat(nullptr));
    EXPECT_EQ(nullptr, manager->GetVideo(nullptr));
    EXPECT_EQ(nullptr, manager->GetAs(nullptr));
    EXPECT_EQ(nullptr, manager->GetDs(nullptr));
    EXPECT_EQ(nullptr, manager->GetFt(nullptr));
    EXPECT_EQ(nullptr, manager->GetMp(nullptr));
    EXPECT_EQ(nullptr, manager->GetRecord(nullptr));
    struct : IConfManagerIOSSink {
        void OnLoginResult(int aResult) override { results.push_back(aResult); }
        std::vector<int> results;
    } login;
    manager->SetMySink(&login);
    manager->Login("ann", "wrong");
    manager->Login("ann", "pa ss&word");
    // The fixture's own login came before this sink was set and leaves no entry. The wrong
    // password gives -3 and the right one 0, both present as soon as Login has returned.
    EXPECT_EQ((std::vector<int>{-3, 0}), login.results);
    EXPECT_EQ(Component(), manager->GetConfClientInstance());
}

}  // namespace

/*
 * Exercises the thread manager and its threads in a process whose test thread becomes the main
 * thread: lookup by type, user threads, refused calls, deletion of detached threads, sleeping and
 * stopping by signal. The tests share one manager, and many of them send a lambda to a thread's
 * queue and then look at what it stored. Threads that are created here are stopped, joined and
 * destroyed in that order, which frees their type for lookups. Test order matters, since user
 * numbers keep rising from one test to the next and the last test stops the main thread.
 */
#include "util/framework/RtThreadManager.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/LogCapture.h"
#include "support/ThreadTestUtil.h"
#include "util/framework/RtSignalStop.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadTask.h"
#include "util/h/RtTimerWrapper.h"

using threadtest::Latch;
using threadtest::RunOn;
using threadtest::WaitUntil;

namespace {

// The first use of the manager in this process happens here, on the test's main thread.
CRtThreadManager* Manager() {
    // The caller that creates the manager becomes its main thread, so this has to be reached on
    // the test thread before a test starts threads of its own.
    static CRtThreadManager* s_pManager = CRtThreadManager::Instance();
    return s_pManager;
}

// Reports its own deletion through a flag owned by the test, which therefore has to outlive the
// thread object.
class TrackedTask : public CRtThreadTask {
public:
    explicit TrackedTask(std::atomic<bool>& aDeleted) : m_Deleted(aDeleted) {}
    ~TrackedTask() override { m_Deleted = true; }

private:
    std::atomic<bool>& m_Deleted;
};

// Stop asks the loop to end, Join waits until it has, and Destory then gives up the object. The
// pointer must not be used after this returns.
void StopJoinDestroy(CRtThread* aThread) {
    EXPECT_EQ(RT_OK, aThread->Stop());
    EXPECT_EQ(RT_OK, aThread->Join());
    EXPECT_EQ(RT_OK, aThread->Destory(0));
}

}  // namespace

TEST(ThreadManager, FirstUseAdoptsTheCallerAsMainAndHasTheNetworkThreadRunning) {
    ASSERT_NE(nullptr, Manager());
    EXPECT_EQ(Manager(), CRtThreadManager::Instance());

    CRtThread* pMain = Manager()->GetThread(CRtThreadManager::TT_MAIN);
    ASSERT_NE(nullptr, pMain);
    EXPECT_TRUE(CRtThreadManager::IsEqualCurrentThread(pMain->GetThreadId()));
    EXPECT_EQ(pMain, Manager()->GetThread(CRtThreadManager::TT_CURRENT));
    EXPECT_TRUE(Manager()->IsEqualCurrentThread(CRtThreadManager::TT_MAIN));
    EXPECT_NE(nullptr, pMain->GetTimerQueue());

    CRtThread* pNetwork = Manager()->GetThread(CRtThreadManager::TT_NETWORK);
    ASSERT_NE(nullptr, pNetwork);
    EXPECT_FALSE(Manager()->IsEqualCurrentThread(CRtThreadManager::TT_NETWORK));
    CRtThread* seenThere = nullptr;
    ASSERT_EQ(RT_OK, RunOn(pNetwork->GetEventQueue(), [&] {
                  seenThere = Manager()->GetThread(CRtThreadManager::TT_CURRENT);
              }));
    EXPECT_EQ(pNetwork, seenThere);
    EXPECT_EQ(pNetwork->GetEventQueue(),
              Manager()->GetThreadEventQueue(CRtThreadManager::TT_NETWORK));
    // Instance() has already set up the main thread, so setting it up again is refused.
    EXPECT_EQ(RT_ERROR_ALREADY_INITIALIZED, Manager()->InitMainThread(0, nullptr));
}

TEST(ThreadManager, WritingToAClosedSocketCannotEndTheProcess) {
    // The signal setting belongs to the whole process and is made when the manager is created, so
    // the manager has to exist before it is read.
    ASSERT_NE(nullptr, Manager());
    struct sigaction action;
    ASSERT_EQ(0, sigaction(SIGPIPE, nullptr, &action));
    EXPECT_EQ(SIG_IGN, action.sa_handler);
}

TEST(ThreadManager, UserTaskThreadsAreNumberedFrom1001AndRunTheirOwnEvents) {
    // The second kind passes no flag and asks for no timer queue, so GetTimerQueue() has to return
    // null for it.
    const struct {
        int withTimerQueue;
        CRtThreadManager::TFlag flag;
    } kinds[] = {{1, CRtThreadManager::TF_JOINABLE}, {0, 0}};
    // The first thread is destroyed before the second is created, yet the second gets 1002: a
    // number is not reused once its thread is gone. Tests that run before this one must not take a
    // user number.
    int expectedType = 1001;
    for (const auto& kind : kinds) {
        CRtThread* pThread = nullptr;
        ASSERT_EQ(RT_OK, Manager()->CreateUserTaskThread(pThread, kind.flag, kind.withTimerQueue));
        EXPECT_EQ(expectedType++, pThread->GetThreadType());
        EXPECT_EQ(kind.withTimerQueue != 0, pThread->GetTimerQueue() != nullptr);
        EXPECT_EQ(pThread, Manager()->GetThread(pThread->GetThreadType()));
        CRtThread* seen = nullptr;
        ASSERT_EQ(RT_OK, RunOn(pThread->GetEventQueue(),
                               [&] { seen = Manager()->GetThread(CRtThreadManager::TT_CURRENT); }));
        EXPECT_EQ(pThread, seen);
        // Kept in a local because pThread cannot be asked for its type once it is destroyed.
        int type = pThread->GetThreadType();
        StopJoinDestroy(pThread);
        EXPECT_EQ(nullptr, Manager()->GetThread(type));
    }
}

TEST(ThreadManager, LookupsOfAnUnknownTypeFindNothing) {
    EXPECT_EQ(nullptr, Manager()->GetThread(999));
    EXPECT_EQ(nullptr, Manager()->GetThreadEventQueue(999));
    EXPECT_EQ(nullptr, Manager()->GetThreadTimerQueue(999));
    EXPECT_EQ(nullptr, Manager()->GetThreadReactor(999));
    EXPECT_FALSE(Manager()->IsEqualCurrentThread(999));
    CRtThread* none = nullptr;
    // A plain std::thread is not registered with the manager, so it has no current framework
    // thread.
    std::thread([&] { none = Manager()->GetThread(CRtThreadManager::TT_CURRENT); }).join();
    EXPECT_EQ(nullptr, none);
}

TEST(ThreadManager, TimerOnAThreadOutsideTheFrameworkIsRefused) {
    struct NoSink : CRtTimerWrapperSink {
        void OnTimer(CRtTimerWrapper*) override {}
    } sink;
    RtResult rv = RT_OK;
    // Creates the manager here first. Otherwise the helper thread could be the first to use it and
    // be adopted as the main thread, and then it would have a timer queue.
    ASSERT_NE(nullptr, Manager());
    std::thread([&] {
        CRtTimerWrapper timer;
        rv = timer.Schedule(&sink, CRtTimeValue(1L), 1);
    }).join();
    EXPECT_EQ(RT_ERROR_NULL_POINTER, rv);
}

TEST(Thread, CreateChecksTheTypeAndRefusesASecondCreate) {
    ASSERT_NE(nullptr, Manager());
    CRtThreadTask* pThread = new CRtThreadTask;
    LogCapture log;
    // TT_UNKNOWN is what m_Type holds before a successful Create, so it cannot serve as a real
    // type. The refusal leaves the object unchanged and the next Create works.
    EXPECT_EQ(RT_ERROR_INVALID_ARG, pThread->Create(CRtThreadManager::TT_UNKNOWN));
    EXPECT_TRUE(log.ErrorHas("Assert failed: aType != CRtThreadManager::TT_UNKNOWN"));
    ASSERT_EQ(RT_OK, pThread->Create(Manager()->GetAndIncreamUserType()));
    EXPECT_EQ(RT_ERROR_ALREADY_INITIALIZED, pThread->Create(2000));
    EXPECT_TRUE(log.ErrorHas("Assert failed: m_Type == CRtThreadManager::TT_UNKNOWN"));
    StopJoinDestroy(pThread);
}

TEST(Thread, SecondThreadOfARegisteredTypeIsRefusedStoppedAndJoined) {
    ASSERT_NE(nullptr, Manager());
    LogCapture log;
    CRtThreadTask* pThread = new CRtThreadTask;
    // The network thread already holds this type. Create ends the thread it started before it
    // returns the error, so the caller has only Destory left to call.
    EXPECT_EQ(RT_ERROR_FOUND, pThread->Create(CRtThreadManager::TT_NETWORK));
    EXPECT_TRUE(log.ErrorHas("CRtThreadManager::RegisterThread, have registered. aThread="));
    EXPECT_TRUE(pThread->IsStopped());
    EXPECT_NE(pThread, Manager()->GetThread(CRtThreadManager::TT_NETWORK));
    EXPECT_EQ(RT_OK, pThread->Destory(RT_ERROR_FOUND));
}

TEST(Thread, JoinOnItselfFailsWithAWarning) {
    CRtThread* pThread = nullptr;
    ASSERT_EQ(RT_OK, Manager()->CreateUserTaskThread(pThread));
    LogCapture log;
    RtResult rv = RT_OK;
    // Runs Join on the very thread it would wait for. Such a wait could never end, so the call
    // fails at once, and the later Join from the test thread still works.
    ASSERT_EQ(RT_OK, RunOn(pThread->GetEventQueue(), [&] { rv = pThread->Join(); }));
    EXPECT_EQ(RT_ERROR_FAILURE, rv);
    EXPECT_TRUE(log.InfoHas("CRtThread::Join, join in the same thread!"));
    StopJoinDestroy(pThread);
}

TEST(Thread, StoppingAllThreadsIsRefusedOffTheMainThread) {
    CRtThread* pThread = nullptr;
    ASSERT_EQ(RT_OK, Manager()->CreateUserTaskThread(pThread));
    // Both start as RT_OK, so a call that did not run cannot look like a refusal.
    RtResult stopped = RT_OK, joined = RT_OK;
    ASSERT_EQ(RT_OK, RunOn(pThread->GetEventQueue(), [&] {
                  stopped = Manager()->StopAllThreads();
                  joined = Manager()->JoinAllThreads();
              }));
    EXPECT_EQ(RT_ERROR_FAILURE, stopped);
    EXPECT_EQ(RT_ERROR_FAILURE, joined);
    EXPECT_FALSE(pThread->IsStopped());
    StopJoinDestroy(pThread);
}

TEST(Thread, DetachedThreadIsDeletedByTheLaterOfDestoryAndItsEnd) {
    // A detached thread's object is needed by both its owner and its running loop, so whichever
    // finishes last deletes it. Each pass makes a different one come last.
    for (bool endsFirst : {true, false}) {
        SCOPED_TRACE(endsFirst ? "ends before Destory" : "ends after Destory");
        std::atomic<bool> deleted(false);
        TrackedTask* pThread = new TrackedTask(deleted);
        ASSERT_EQ(RT_OK, pThread->Create(Manager()->GetAndIncreamUserType(),
                                         CRtThreadManager::TF_DETACHED));
        // Taken while the thread surely runs, because after Stop it may end at a moment the test
        // does not control.
        pid_t tid = threadtest::KernelThreadIds({pThread->GetEventQueue()}).front();
        Latch gate;
        // Keeps the loop inside an event, so Stop cannot end the thread until the gate opens. That
        // lets the test choose which side finishes first.
        pThread->GetEventQueue()->PostEvent(threadtest::MakeEvent([&] { gate.Wait(); }));
        pThread->Stop();
        if (endsFirst) {
            gate.Open();
            EXPECT_EQ(RT_OK, pThread->Join());
            // Waits until the kernel thread is really gone, so finding the object still there
            // shows that the thread's end alone does not delete it.
            ASSERT_TRUE(WaitUntil([tid] { return !threadtest::KernelThreadAlive(tid); }));
            EXPECT_FALSE(deleted);
            EXPECT_EQ(RT_OK, pThread->Destory(0));
            EXPECT_TRUE(deleted);
        } else {
            // The thread is still held at the gate, so Destory leaves the deletion to it. Once the
            // gate opens, pThread may vanish at any moment and must not be touched. The flag is
            // polled because it is set on the other thread.
            EXPECT_EQ(RT_OK, pThread->Destory(0));
            EXPECT_FALSE(deleted);
            gate.Open();
            EXPECT_TRUE(WaitUntil([&] { return deleted.load(); }));
        }
    }
}

TEST(ThreadManager, SleepLastsTheWholeTimeThroughInterruptions) {
    struct sigaction action = {};
    // Does nothing but has to be installed, since the default action of SIGUSR1 ends the process.
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(0, sigaction(SIGUSR1, &action, nullptr));  // no SA_RESTART: the sleep is cut short

    std::atomic<bool> sleeping(false);
    std::chrono::steady_clock::duration slept{};
    std::thread sleeper([&] {
        auto begin = std::chrono::steady_clock::now();
        sleeping = true;
        CRtThreadManager::SleepMs(300);
        slept = std::chrono::steady_clock::now() - begin;
    });
    ASSERT_TRUE(WaitUntil([&] { return sleeping.load(); }));
    // The signals arrive about 40, 80 and 120 ms into the sleep, all within its 300 ms. A sleep
    // that did not resume would end after about 40 ms and fail the lower bound.
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        pthread_kill(sleeper.native_handle(), SIGUSR1);
    }
    sleeper.join();
    EXPECT_GE(slept, std::chrono::milliseconds(300));
    EXPECT_LT(slept, std::chrono::milliseconds(3000));
}

// Last in this file: it stops the main thread.
TEST(SignalStop, StopsTheMainThreadFromTheNetworkThreadOnce) {
    CRtThread* pMain = Manager()->GetThread(CRtThreadManager::TT_MAIN);
    ASSERT_FALSE(pMain->IsStopped());
    EXPECT_EQ(RT_OK, CRtSignalStop::Instance()->Launch(SIGTERM));
    // Launch may return before the stop has happened, since another thread carries it out, so the
    // state is polled.
    EXPECT_TRUE(WaitUntil([pMain] { return pMain->IsStopped(); }));
    EXPECT_EQ(RT_OK, CRtSignalStop::Instance()->Launch(SIGTERM));
    std::atomic<int> destroyed(0);
    // A stopped queue refuses the event and still destroys it, as the count of 1 shows. The caller
    // must not delete or reuse an event after a failed post.
    EXPECT_EQ(RT_ERROR_NOT_INITIALIZED,
              pMain->GetEventQueue()->PostEvent(
                  new threadtest::LambdaEvent(nullptr, nullptr, &destroyed)));
    EXPECT_EQ(1, destroyed);
}

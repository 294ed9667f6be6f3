// Start-up and exit of the library's threads, in one process as the library lives them: the
// first use of the manager adopts this thread, the main loop moves to its own thread, and the
// exit handler cleans up the singletons and then stops and joins every thread.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/FakeClock.h"
#include "support/TestHome.h"
#include "support/ThreadTestUtil.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/RtTimerQueueBase.h"
#include "util/h/RtTimerWrapper.h"
#include "util/h/RtUtilTemplates.h"

using threadtest::Latch;
using threadtest::MakeEvent;
using threadtest::RunOn;
using threadtest::Trace;
using threadtest::WaitUntil;

namespace {

// What the exit handler must have done by the time the checks below run.
struct ExitRecord {
    std::vector<pid_t> frameworkThreads;
    // Each destructor appends its own word and a space, so one string comparison checks both the
    // order and that each ran once.
    std::string cleanupOrder;
    // Starts as a value other than RT_OK, so a destructor that never ran cannot pass for a
    // successful send.
    RtResult sendToMainDuringCleanup = -1;
} g_Exit;

// Singletons record their clean-up; the newest goes first and the threads still run then.
struct FirstSingleton {
    ~FirstSingleton() { g_Exit.cleanupOrder += "first "; }
};
struct SecondSingleton {
    ~SecondSingleton() {
        g_Exit.cleanupOrder += "second ";
        // RT_OK here needs a manager that can still be reached and a main loop that still takes
        // events. CheckExit later expects Instance() to return null, so the manager goes away
        // between the two.
        g_Exit.sendToMainDuringCleanup = RunOn(
            CRtThreadManager::Instance()->GetThreadEventQueue(CRtThreadManager::TT_MAIN), [] {});
    }
};

// Registered before the manager's own handler, so it runs after it.
void CheckExit() {
    bool ok = true;
    // Notes a failure and carries on, so one run prints each broken condition before the process
    // ends.
    auto check = [&ok](bool aOk, const char* aWhat) {
        if (!aOk) {
            fprintf(stderr, "exit check failed: %s\n", aWhat);
            ok = false;
        }
    };
    check(g_Exit.cleanupOrder == "second first ", "singletons cleaned up newest first");
    check(g_Exit.sendToMainDuringCleanup == RT_OK, "threads still ran during the clean-up");
    check(CRtThreadManager::Instance() == nullptr, "no manager after exit");
    for (pid_t tid : g_Exit.frameworkThreads) {
        check(!threadtest::KernelThreadAlive(tid), "every thread joined");
    }
    // The exit is already under way, so calling exit() again is not allowed here. _exit replaces
    // the status that main returned, which makes the run fail even when the tests passed.
    if (!ok) _exit(1);
}

class Counter : public CRtReferenceControlT<CRtMutexThread> {
public:
    // Returns something other than RT_OK, so a result passed through by the send would show.
    int Seven() { return 7; }
};

class PeriodicSink : public CRtTimerWrapperSink {
public:
    void OnTimer(CRtTimerWrapper*) override { ++fired; }
    // Atomic because the main loop's thread increments it while the test thread reads it.
    std::atomic<int> fired{0};
};

}  // namespace

// Has to run before the test that moves the main loop: only until then is the calling thread the
// main thread.
TEST(Startup, FirstUseAdoptsThisThreadAndStartsTheNetworkThread) {
    CRtThreadManager* pManager = CRtThreadManager::Instance();
    ASSERT_NE(nullptr, pManager);
    CRtThread* pMain = pManager->GetThread(CRtThreadManager::TT_MAIN);
    ASSERT_NE(nullptr, pMain);
    EXPECT_TRUE(CRtThreadManager::IsEqualCurrentThread(pMain->GetThreadId()));
    EXPECT_EQ(pMain, pManager->GetThread(CRtThreadManager::TT_CURRENT));

    CRtThread* pNetwork = pManager->GetThread(CRtThreadManager::TT_NETWORK);
    ASSERT_NE(nullptr, pNetwork);
    CRtThread* seen = nullptr;
    // TT_CURRENT is resolved for the calling thread, so the lookup has to run on the network
    // thread itself. RunOn returns after the lambda has run, which makes seen ready to read.
    ASSERT_EQ(RT_OK, RunOn(pNetwork->GetEventQueue(),
                           [&] { seen = pManager->GetThread(CRtThreadManager::TT_CURRENT); }));
    EXPECT_EQ(pNetwork, seen);

    struct sigaction action;
    ASSERT_EQ(0, sigaction(SIGPIPE, nullptr, &action));
    EXPECT_EQ(SIG_IGN, action.sa_handler);
}

TEST(Startup, MainLoopMovesOntoItsOwnThreadOnceOnly) {
    CRtThreadManager* pManager = CRtThreadManager::Instance();
    CRtThread* pMain = threadtest::StartMainThreadLikeTheLibrary();
    ASSERT_NE(nullptr, pMain);
    // After the move this thread no longer belongs to the framework, so the lookup for the current
    // thread finds nothing.
    EXPECT_EQ(nullptr, pManager->GetThread(CRtThreadManager::TT_CURRENT));
    EXPECT_FALSE(CRtThreadManager::IsEqualCurrentThread(pMain->GetThreadId()));
    CRtThread* seen = nullptr;
    ASSERT_EQ(RT_OK, RunOn(pMain->GetEventQueue(),
                           [&] { seen = pManager->GetThread(CRtThreadManager::TT_CURRENT); }));
    EXPECT_EQ(pMain, seen);
    // CheckExit runs when the manager is gone, so it is given kernel thread ids, which can be
    // checked without touching a thread object.
    for (pid_t tid : threadtest::KernelThreadIds(
             {pMain->GetEventQueue(),
              pManager->GetThreadEventQueue(CRtThreadManager::TT_NETWORK)})) {
        g_Exit.frameworkThreads.push_back(tid);
    }

    pthread_t moved = pMain->GetThreadId();
    std::vector<pid_t> before = threadtest::KernelThreadIds({pMain->GetEventQueue()});
    // Asking for the move again reports RT_OK but starts nothing: the pthread id and the kernel
    // thread id stay as they were.
    EXPECT_EQ(RT_OK,
              pMain->CreateIndirection(CRtThreadManager::TT_MAIN, CRtThreadManager::TF_JOINABLE));
    EXPECT_TRUE(CRtThreadManager::IsThreadEqual(moved, pMain->GetThreadId()));
    EXPECT_EQ(before, threadtest::KernelThreadIds({pMain->GetEventQueue()}));
}

TEST(Startup, UserTaskThreadsAreNumberedFrom1001) {
    CRtThreadManager* pManager = CRtThreadManager::Instance();
    // The numbers are exact because neither test above creates a user thread. One created earlier
    // would take 1001 and shift both expectations.
    for (int expected : {1001, 1002}) {
        CRtThread* pThread = nullptr;
        ASSERT_EQ(RT_OK, pManager->CreateUserTaskThread(pThread));
        EXPECT_EQ(expected, pThread->GetThreadType());
        // Left running: the exit handler ends them.
        for (pid_t tid : threadtest::KernelThreadIds({pThread->GetEventQueue()})) {
            g_Exit.frameworkThreads.push_back(tid);
        }
    }
}

TEST(Startup, EightEventsPostedToTheMainThreadRunAsFiveAndThreeWithATimerCheckBetween) {
    IRtEventQueue* pQueue =
        CRtThreadManager::Instance()->GetThreadEventQueue(CRtThreadManager::TT_MAIN);
    Trace trace;
    struct Sink : CRtTimerWrapperSink {
        Trace* trace;
        void OnTimer(CRtTimerWrapper*) override { trace->Add("timer"); }
    } sink;
    sink.trace = &trace;
    CRtTimerWrapper timer;
    Latch gate, running;
    // Holds the main loop inside one event until all eight are queued. Without it the loop could
    // take them in smaller groups as they arrive, and the split into five and three would not be
    // repeatable. Waiting for running ensures that the loop has already taken this event before
    // the others are posted.
    pQueue->PostEvent(MakeEvent([&] {
        running.Open();
        gate.Wait();
    }));
    ASSERT_TRUE(running.Wait());
    for (int i = 1; i <= 8; ++i) {
        pQueue->PostEvent(MakeEvent([&, i] {
            trace.Add(std::to_string(i));
            // Due at once, yet it does not fire until event 5 is done: the loop takes events 1 to
            // 5 as one group, checks its timers, then takes 6 to 8.
            if (i == 1) timer.Schedule(&sink, CRtTimeValue::s_tvZero, 1);
        }));
    }
    gate.Open();
    // Eight events and one timer call make nine entries.
    ASSERT_TRUE(WaitUntil([&] { return trace.Size() == 9; }));
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", "5", "timer", "6", "7", "8"}),
              trace.Get());
}

TEST(Startup, SentBoundCallReportsZeroWhateverTheMemberReturned) {
    Counter counter;
    IRtEventQueue* pQueue =
        CRtThreadManager::Instance()->GetThreadEventQueue(CRtThreadManager::TT_MAIN);
    // Seven returns 7 but the send reports RT_OK, so a caller that needs the member's result has
    // to store it somewhere itself.
    EXPECT_EQ(RT_OK, pQueue->SendEvent(Bind::bind(&counter, &Counter::Seven)));
}

TEST(Startup, PeriodicTimerOnTheMainThreadFiresOnceWhenItsCheckComesLate) {
    FakeClock clock(CRtTimeValue::GetTimeOfDay().GetSec());
    CRtThread* pMain = CRtThreadManager::Instance()->GetThread(CRtThreadManager::TT_MAIN);
    IRtEventQueue* pQueue = pMain->GetEventQueue();
    PeriodicSink sink;
    CRtTimerWrapper timer;
    CRtTimeValue start = clock.Now();
    // Scheduled on the main thread because a timer goes into the timer queue of the thread that
    // calls Schedule. The count of 0 makes it repeat.
    ASSERT_EQ(RT_OK, RunOn(pQueue, [&] { timer.Schedule(&sink, CRtTimeValue(1L), 0); }));
    // With the start at T, the calls due at T+1, T+2 and T+3 have all passed by T+3.5. They are
    // merged into one call, and the next is due at T+4, on the original one-second grid, not at
    // T+4.5.
    clock.Advance(CRtTimeValue(3L, 500000));
    // The first call wakes the loop, which checks its timers before it waits again, so the
    // second returns after that check.
    ASSERT_EQ(RT_OK, RunOn(pQueue, [] {}));
    ASSERT_EQ(RT_OK, RunOn(pQueue, [] {}));
    EXPECT_EQ(1, sink.fired);
    CRtTimeValue next;
    // Read before Cancel, which takes the timer out of the queue, and on the thread that owns the
    // queue. The value belongs to this timer only as long as no earlier one waits there.
    RunOn(pQueue, [&] {
        next = static_cast<CRtTimerQueueBase*>(pMain->GetTimerQueue())->GetEarliestTime();
        timer.Cancel();
    });
    EXPECT_TRUE(next == start + CRtTimeValue(4L));
}

// CheckExit relies on this test: if it is filtered out, cleanupOrder stays empty and the exit
// check fails. Swapping the two lines would also swap the expected order.
TEST(Startup, SingletonsMadeNowAreCleanedUpAtExit) {
    ASSERT_NE(nullptr, CRtSingletonT<FirstSingleton>::Instance());
    ASSERT_NE(nullptr, CRtSingletonT<SecondSingleton>::Instance());
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    // Has to come before RUN_ALL_TESTS, where the first test creates the manager, because exit
    // handlers run in reverse order of registration.
    atexit(CheckExit);
    return RUN_ALL_TESTS();
}

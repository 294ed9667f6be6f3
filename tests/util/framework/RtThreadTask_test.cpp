/*
 * Runs a task thread and checks how it mixes queued events with timers, how it stops and what
 * becomes of the events left behind. Where batch order matters, a test first parks the thread
 * inside an event, fills the queue, then opens a gate, so the outcome depends on the queue and not
 * on scheduling luck. Trace labels and atomic counters carry results back to the test thread. The
 * last two tests start no thread: they call the init and run steps directly.
 */
#include "util/framework/RtThreadTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/ThreadTestUtil.h"
#include "util/framework/RtEventStopT.h"
#include "util/framework/RtThreadHeartBeat.h"
#include "util/framework/RtThreadManager.h"
#include "util/framework/RtTimerQueueOrderedList.h"
#include "util/h/RtTimerWrapper.h"

using threadtest::LambdaEvent;
using threadtest::Latch;
using threadtest::MakeEvent;
using threadtest::RunOn;
using threadtest::Trace;
using threadtest::WaitUntil;

namespace {

CRtThreadManager* Manager() {
    static CRtThreadManager* s_pManager = CRtThreadManager::Instance();
    return s_pManager;
}

// A user task thread for one test; stopped, joined and destroyed with the fixture.
class TaskThread : public testing::Test {
protected:
    // Has to run before anything uses m_pQueue, which is null until the thread exists. With 1 the
    // thread gets a timer queue as well as its event queue; with 0 it gets the event queue only.
    void Start(int aWithTimerQueue) {
        ASSERT_NE(nullptr, Manager());
        ASSERT_EQ(RT_OK, Manager()->CreateUserTaskThread(m_pThread, CRtThreadManager::TF_JOINABLE,
                                                         aWithTimerQueue));
        m_pQueue = m_pThread->GetEventQueue();
    }
    // Also called from inside a test that swaps one thread for another, where the first call finds
    // no thread yet. The pointer is not cleared, so another Start must come before the next call.
    // The thread is joined before it is destroyed.
    void TearDown() override {
        if (!m_pThread) return;
        m_pThread->Stop();
        m_pThread->Join();
        m_pThread->Destory(0);
    }
    // Blocks the thread inside an event until the returned gate opens, so that later posts pile
    // up in the queue.
    void HoldThread(Latch& aGate) {
        // The event refers to this local latch, so the wait at the end keeps the frame alive until
        // the event has opened it. The gate belongs to the caller and has to be opened before the
        // thread is joined.
        Latch running;
        ASSERT_EQ(RT_OK, m_pQueue->PostEvent(MakeEvent([&running, &aGate] {
            running.Open();
            aGate.Wait();
        })));
        ASSERT_TRUE(running.Wait());
    }

    CRtThread* m_pThread = nullptr;
    IRtEventQueue* m_pQueue = nullptr;
};

// Puts firings into the same trace as the event labels, so one string shows their relative order.
class Sink : public CRtTimerWrapperSink {
public:
    explicit Sink(Trace& aTrace) : m_Trace(aTrace) {}
    void OnTimer(CRtTimerWrapper*) override { m_Trace.Add("timer"); }

private:
    Trace& m_Trace;
};

}  // namespace

TEST_F(TaskThread, WaitsForItsNextTimerAndFiresItOnItsThread) {
    Start(1);
    Trace trace;
    Sink sink(trace);
    CRtTimerWrapper timer;
    std::atomic<bool> onThread(false);
    auto begin = std::chrono::steady_clock::now();
    // Scheduled on the task thread, because a timer wrapper uses the timer queue of the thread
    // that calls Schedule. The start time is taken before this, so the measured wait cannot come
    // out shorter than the 200 ms interval.
    ASSERT_EQ(RT_OK, RunOn(m_pQueue, [&] { timer.Schedule(&sink, CRtTimeValue(0L, 200000), 1); }));
    ASSERT_TRUE(WaitUntil([&] { return trace.Size() == 1; }));
    auto waited = std::chrono::steady_clock::now() - begin;
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
    // The flag records that the one-shot has used up its count and is no longer scheduled, as seen
    // from the task thread.
    RunOn(m_pQueue, [&] { onThread = !timer.IsScheduled(); });
    EXPECT_TRUE(onThread);
}

TEST_F(TaskThread, EventsRunInPassesOfFiveWithATimerCheckBetweenOrAllAtOnceWithoutTimers) {
    // Eight events wait behind the gate. With a timer queue the first pass takes five, so e1 sees
    // 8 - 5 = 3 pending, and the timer it schedules fires after e5. Without one, all eight are
    // taken together, e1 sees 0 and no timer label appears.
    const struct {
        int withTimerQueue;
        unsigned pendingSeenByFirst;
        const char* order;
    } kinds[] = {
        {1, 3, "e1 e2 e3 e4 e5 timer e6 e7 e8"},
        {0, 0, "e1 e2 e3 e4 e5 e6 e7 e8"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.withTimerQueue);
        TearDown();
        Start(kind.withTimerQueue);
        Trace trace;
        Sink sink(trace);
        CRtTimerWrapper timer;
        // 99 matches neither expected count, so a first event that never ran would show.
        std::atomic<unsigned> pendingSeen(99);
        Latch gate;
        HoldThread(gate);
        for (int i = 1; i <= 8; ++i) {
            m_pQueue->PostEvent(MakeEvent([&, i] {
                trace.Add("e" + std::to_string(i));
                if (i != 1) return;
                pendingSeen = m_pQueue->GetPendingEventsCount();
                // Due at once: fires at the next timer check of this thread, if it has timers.
                timer.Schedule(&sink, CRtTimeValue::s_tvZero, 1);
            }));
        }
        gate.Open();
        size_t labels = kind.withTimerQueue ? 9 : 8;
        ASSERT_TRUE(WaitUntil([&] { return trace.Size() == labels; }));
        std::string order;
        for (const std::string& label : trace.Get()) order += (order.empty() ? "" : " ") + label;
        EXPECT_EQ(kind.order, order);
        EXPECT_EQ(kind.pendingSeenByFirst, pendingSeen);
        // Runs behind the eight events, which refer to locals of this loop pass, and takes the
        // timer off on its own thread before the wrapper goes out of scope.
        RunOn(m_pQueue, [&] { timer.Cancel(); });
    }
}

TEST_F(TaskThread, StopEndsTheLoopAfterTheStopBatchAndLaterPostsAreRefusedAtOnce) {
    Start(1);
    Latch gate;
    HoldThread(gate);
    std::atomic<int> fired(0), destroyed(0);
    m_pQueue->PostEvent(new LambdaEvent(nullptr, &fired, &destroyed));
    EXPECT_EQ(RT_OK, m_pThread->Stop());
    EXPECT_TRUE(m_pThread->IsStopped());
    EXPECT_EQ(RT_ERROR_NOT_INITIALIZED,
              m_pQueue->PostEvent(new LambdaEvent(nullptr, &fired, &destroyed)));
    // The thread is still held at the gate, so the one destroyed event can only be the refused
    // one: the queue disposes of an event even when it does not accept it.
    EXPECT_EQ(1, destroyed);
    gate.Open();
    EXPECT_EQ(RT_OK, m_pThread->Join());
    EXPECT_EQ(1, fired);
    EXPECT_EQ(2, destroyed);
}

TEST_F(TaskThread, EventsBehindTheStopEventInItsBatchRunAndLaterOnesAreDestroyedUnrun) {
    Start(0);
    Latch gate;
    HoldThread(gate);
    std::atomic<int> fired(0), destroyed(0);
    // Posts the stop event directly instead of calling Stop, so the queue still accepts the event
    // posted behind it.
    ASSERT_EQ(RT_OK, CRtEventStopT<CRtThreadTaskWithEventQueueOnly>::PostStopEvent(
                         static_cast<CRtThreadTaskWithEventQueueOnly*>(m_pThread)));
    m_pQueue->PostEvent(MakeEvent([&] {
        ++fired;
        m_pQueue->PostEvent(new LambdaEvent(nullptr, &fired, &destroyed));
    }));
    gate.Open();
    EXPECT_EQ(RT_OK, m_pThread->Join());
    // Both events raise the same counter. A value of 1 shows that the first ran and that the one
    // it posted while running did not; that one was only destroyed.
    EXPECT_EQ(1, fired);
    EXPECT_EQ(1, destroyed);
}

TEST_F(TaskThread, SenderToAThreadThatEndsBeforeRunningTheSendIsWokenWithNotAvailable) {
    Start(1);
    Latch gate;
    HoldThread(gate);
    // Four events and the stop event fill the next pass; the send stays behind it.
    for (int i = 0; i < 4; ++i) m_pQueue->PostEvent(MakeEvent([] {}));
    ASSERT_EQ(RT_OK, CRtEventStopT<CRtThreadTaskWithEventQueueOnly>::PostStopEvent(
                         static_cast<CRtThreadTaskWithEventQueueOnly*>(m_pThread)));
    std::atomic<int> fired(0), destroyed(0);
    std::atomic<RtResult> result(-1);
    std::thread sender([&] {
        result = m_pQueue->SendEvent(new LambdaEvent([] { return 7; }, &fired, &destroyed));
    });
    // Four fillers, the stop event and the send make six. Waiting for that count ensures the send
    // is queued before the gate opens; otherwise it might be refused at posting, which is another
    // case.
    ASSERT_TRUE(WaitUntil([&] { return m_pQueue->GetPendingEventsCount() == 6; }));
    gate.Open();
    sender.join();
    EXPECT_EQ(RT_ERROR_NOT_AVAILABLE, result);
    EXPECT_EQ(0, fired);
    EXPECT_EQ(1, destroyed);
}

TEST(TaskThreadInit, SecondInitKeepsTheTimerQueueAndItsTimers) {
    struct NoHandler : IRtTimerHandler {
        void OnTimeout(const CRtTimeValue&, void*) override {}
    } handler;
    CRtThreadTask thread;
    EXPECT_EQ(nullptr, thread.GetTimerQueue());
    thread.OnThreadInit();
    IRtTimerQueue* pQueue = thread.GetTimerQueue();
    ASSERT_NE(nullptr, pQueue);
    // Sixty seconds is far beyond the test's length, so the timer is still pending when the second
    // init runs. The successful cancel at the end shows that it was kept.
    ASSERT_EQ(RT_OK, pQueue->ScheduleTimer(&handler, nullptr, CRtTimeValue(60L), 1));
    thread.OnThreadInit();
    EXPECT_EQ(pQueue, thread.GetTimerQueue());
    EXPECT_EQ(RT_OK, pQueue->CancelTimer(&handler));
}

TEST(HeartBeat, EachBeatRunsTheDueTimersAndEveryPendingEventWithoutWaiting) {
    CRtThreadHeartBeat beat;
    beat.OnThreadInit();
    auto begin = std::chrono::steady_clock::now();
    beat.OnThreadRun();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(100));

    Trace trace;
    struct Handler : IRtTimerHandler {
        Trace* trace;
        void OnTimeout(const CRtTimeValue&, void*) override { trace->Add("timer"); }
    } handler;
    handler.trace = &trace;
    ASSERT_EQ(RT_OK,
              beat.GetTimerQueue()->ScheduleTimer(&handler, nullptr, CRtTimeValue::s_tvZero, 1));
    // Seven is more than the five events a task thread with timers takes in one pass, so a single
    // beat running them all shows that this limit does not apply here.
    for (int i = 0; i < 7; ++i) beat.GetEventQueue()->PostEvent(MakeEvent([&] { trace.Add("e"); }));
    beat.OnThreadRun();
    EXPECT_EQ((std::vector<std::string>{"timer", "e", "e", "e", "e", "e", "e", "e"}), trace.Get());
    EXPECT_EQ(RT_OK, beat.Stop());
}

/*
 * Checks a timer object that passes the firings of a thread's timer queue on to a sink and cancels
 * itself when destroyed. The fixture registers its own queue as that of the test thread, moves a
 * fake clock and checks the queue, so the sink is called on the test thread. The wrapper picks up
 * the queue at its first Schedule and keeps it, so registration has to come first.
 */
#include "util/h/RtTimerWrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "util/framework/RtThreadManager.h"
#include "util/framework/RtTimerQueueOrderedList.h"

namespace {

class Sink : public CRtTimerWrapperSink {
public:
    void OnTimer(CRtTimerWrapper* aId) override {
        ++count;
        lastId = aId;
        // Taken during the callback, because whether the wrapper still counts as scheduled at that
        // moment differs between the last firing and the earlier ones.
        scheduledInside = aId->IsScheduled();
        if (onTimer) onTimer();
    }

    int count = 0;
    CRtTimerWrapper* lastId = nullptr;
    bool scheduledInside = false;
    std::function<void()> onTimer;
};

// The test thread drives its own timer queue with a fake clock.
class TimerWrapper : public testing::Test {
protected:
    TimerWrapper() { CRtThreadManager::SetCurrentThreadTimerQueue(&queue); }
    // Runs before the members are destroyed, so the thread is not left with a pointer to a queue
    // that is gone.
    ~TimerWrapper() override { CRtThreadManager::SetCurrentThreadTimerQueue(nullptr); }

    void Seconds(int aCount) {
        // Goes one second at a time, because a late check fires a periodic timer once only: a
        // single jump of three seconds would give one firing, not three.
        for (int i = 0; i < aCount; ++i) {
            clock.Advance(CRtTimeValue(1L));
            queue.CheckExpire();
        }
    }

    FakeClock clock;
    CRtTimerQueueOrderedList queue;
    Sink sink;
};

}  // namespace

TEST_F(TimerWrapper, CountedTimerFiresItsCountAndIsUnscheduledInsideItsLastFiring) {
    CRtTimerWrapper timer;
    ASSERT_EQ(RT_OK, timer.Schedule(&sink, CRtTimeValue(1L), 3));
    EXPECT_TRUE(timer.IsScheduled());
    Seconds(2);
    EXPECT_TRUE(sink.scheduledInside);
    // The first of these seconds brings the third and last firing; the other two show that no more
    // follow.
    Seconds(3);
    EXPECT_EQ(3, sink.count);
    EXPECT_FALSE(sink.scheduledInside);
    EXPECT_FALSE(timer.IsScheduled());
    EXPECT_EQ(&timer, sink.lastId);
}

TEST_F(TimerWrapper, EndlessTimerRunsUntilCancelledFromInsideOnTimer) {
    CRtTimerWrapper timer;
    RtResult cancelled = -1;
    sink.onTimer = [&] {
        if (sink.count == 4) cancelled = timer.Cancel();
    };
    ASSERT_EQ(RT_OK, timer.Schedule(&sink, CRtTimeValue(1L), 0));
    Seconds(10);
    EXPECT_EQ(RT_OK, cancelled);
    EXPECT_EQ(4, sink.count);
    EXPECT_FALSE(timer.IsScheduled());
    EXPECT_EQ(RT_OK, timer.Cancel());  // not scheduled: nothing to do
}

TEST_F(TimerWrapper, RescheduleReplacesTheRunningScheduleAndItsSink) {
    Sink other;
    CRtTimerWrapper timer;
    ASSERT_EQ(RT_OK, timer.Schedule(&sink, CRtTimeValue(1L), 0));
    // Replacing a running schedule gives RT_OK here, whereas the queue itself reports
    // RT_ERROR_FOUND. The first sink would have fired at one second had its schedule survived.
    ASSERT_EQ(RT_OK, timer.Schedule(&other, CRtTimeValue(2L), 1));
    Seconds(3);
    EXPECT_EQ(0, sink.count);
    EXPECT_EQ(1, other.count);
}

TEST_F(TimerWrapper, DestructionCancels) {
    {
        CRtTimerWrapper timer;
        ASSERT_EQ(RT_OK, timer.Schedule(&sink, CRtTimeValue(1L), 0));
    }
    Seconds(2);
    EXPECT_EQ(0, sink.count);
    EXPECT_TRUE(queue.GetEarliestTime() == CRtTimeValue::s_tvMax);
}

TEST_F(TimerWrapper, RefusedIntervalLeavesTheWrapperMarkedScheduled) {
    CRtTimerWrapper timer;
    EXPECT_EQ(RT_ERROR_INVALID_ARG, timer.Schedule(&sink, CRtTimeValue::s_tvZero, 2));
    EXPECT_TRUE(timer.IsScheduled());
    EXPECT_EQ(RT_ERROR_NOT_FOUND, timer.Cancel());
}

TEST_F(TimerWrapper, StaysBoundToTheQueueOfItsFirstSchedule) {
    CRtTimerWrapper timer;
    ASSERT_EQ(RT_OK, timer.Schedule(&sink, CRtTimeValue(1L), 1));
    CRtTimerQueueOrderedList elsewhere;
    CRtThreadManager::SetCurrentThreadTimerQueue(&elsewhere);
    ASSERT_EQ(RT_OK, timer.Schedule(&sink, CRtTimeValue(1L), 1));
    CRtThreadManager::SetCurrentThreadTimerQueue(&queue);
    // The earliest time of an empty queue is s_tvMax, so the second schedule did not go to the
    // queue registered at that moment.
    EXPECT_TRUE(elsewhere.GetEarliestTime() == CRtTimeValue::s_tvMax);
    Seconds(1);
    EXPECT_EQ(1, sink.count);
}

TEST(TimerWrapperWithoutQueue, ThreadWithoutTimerQueueIsRefusedWithALogLine) {
    LogCapture log;
    Sink sink;
    RtResult rv = RT_OK;
    // Starts as the opposite of the expected result, as rv does, so a thread body that did nothing
    // would fail the test.
    bool scheduled = true;
    std::thread([&] {
        CRtThreadManager::SetCurrentThreadTimerQueue(nullptr);
        CRtTimerWrapper timer;
        rv = timer.Schedule(&sink, CRtTimeValue(1L), 1);
        scheduled = timer.IsScheduled();
    }).join();
    EXPECT_EQ(RT_ERROR_NULL_POINTER, rv);
    EXPECT_FALSE(scheduled);
    EXPECT_TRUE(
        log.InfoHas("CRtTimerWrapper::Schedule, this thread doesn't suppport TimerQueue! sink="));
}

/*
 * Drives a timer queue by hand under a fake clock and compares the firings with exact times. The
 * test moves the clock and calls CheckExpire itself, so handlers run inside that call on the test
 * thread and nothing fires between checks. Handlers write to one shared list, which shows order
 * and time together. The queue knows a timer by its handler, so a handler has at most one timer at
 * a time.
 */
#include "util/framework/RtTimerQueueOrderedList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/FakeClock.h"
#include "support/LogCapture.h"

namespace {

// Records each expiry as "name@offset-in-ms" from the queue's start time.
class Handler : public IRtTimerHandler {
public:
    Handler(std::vector<std::string>& aFired, const char* aName, const CRtTimeValue& aStart)
        : m_Fired(aFired), m_Name(aName), m_Start(aStart) {}

    // The time passed in is that of the check, not the time the timer was due, so a late check
    // shows up in the label. The hook runs last, after the firing is recorded, and may change the
    // queue.
    void OnTimeout(const CRtTimeValue& aCurTime, void* aArg) override {
        m_Fired.push_back(m_Name + "@" + std::to_string((aCurTime - m_Start).GetTotalInMsec()));
        lastArg = aArg;
        if (onTimeout) onTimeout();
    }

    std::function<void()> onTimeout;
    void* lastArg = nullptr;

private:
    std::vector<std::string>& m_Fired;
    std::string m_Name;
    CRtTimeValue m_Start;
};

class TimerQueue : public testing::Test {
protected:
    TimerQueue()
        : m_Start(m_Clock.Now()),
          a(fired, "a", m_Start),
          b(fired, "b", m_Start),
          c(fired, "c", m_Start) {}

    // Moves the clock by aMs and runs one expiry check; returns how many fired.
    int CheckAfter(long aMs, CRtTimeValue* aRemain = nullptr) {
        // Splits milliseconds into seconds and microseconds: 3500 becomes 3 s and 500000 us. A
        // negative value moves the clock back.
        m_Clock.Advance(CRtTimeValue(aMs / 1000, static_cast<int>(aMs % 1000) * 1000));
        return queue.CheckExpire(aRemain);
    }

    // The order of these members matters: the clock must exist before m_Start is read from it, and
    // m_Start before the handlers copy it.
    FakeClock m_Clock;
    CRtTimeValue m_Start;
    CRtTimerQueueOrderedList queue;
    std::vector<std::string> fired;
    Handler a, b, c;
};

const CRtTimeValue kOneSecond(1L);

}  // namespace

TEST_F(TimerQueue, ScheduleAndCancelCheckTheirArguments) {
    // The rows share one queue and run in order. A zero or negative interval is accepted only with
    // a count of 1; a count of 0 means endless. The refused row for b leaves no timer behind, so
    // the next row for b gets RT_OK and not RT_ERROR_FOUND.
    const struct {
        IRtTimerHandler* handler;
        CRtTimeValue interval;
        unsigned count;
        RtResult want;
    } cases[] = {
        {nullptr, kOneSecond, 1, RT_ERROR_INVALID_ARG},
        {&a, CRtTimeValue::s_tvZero, 2, RT_ERROR_INVALID_ARG},
        {&a, CRtTimeValue::s_tvZero, 0, RT_ERROR_INVALID_ARG},
        {&a, CRtTimeValue(-1L), 1, RT_OK},  // a one-shot may be due at once
        {&b, CRtTimeValue(-1L), 3, RT_ERROR_INVALID_ARG},
        {&b, CRtTimeValue::s_tvZero, 1, RT_OK},
        {&c, kOneSecond, 0, RT_OK},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(k.want, queue.ScheduleTimer(k.handler, nullptr, k.interval, k.count))
            << k.interval.GetSec() << "s count " << k.count;
    }
    EXPECT_EQ(RT_ERROR_INVALID_ARG, queue.CancelTimer(nullptr));
    EXPECT_EQ(RT_OK, queue.CancelTimer(&c));
    EXPECT_EQ(RT_ERROR_NOT_FOUND, queue.CancelTimer(&c));
}

TEST_F(TimerQueue, TimersFireTheirCountOnTheirIntervalAndEndlessOnesUntilCancelled) {
    int token = 0;
    ASSERT_EQ(RT_OK, queue.ScheduleTimer(&a, &token, kOneSecond, 3));
    ASSERT_EQ(RT_OK, queue.ScheduleTimer(&b, nullptr, CRtTimeValue(2L), 0));
    for (int second = 1; second <= 6; ++second) CheckAfter(1000);
    // At 2000 both are due. The timer of a was renewed for that time at 1000, after b had been
    // scheduled, and the later one goes first on a tie.
    EXPECT_EQ(
        (std::vector<std::string>{"a@1000", "a@2000", "b@2000", "a@3000", "b@4000", "b@6000"}),
        fired);
    EXPECT_EQ(&token, a.lastArg);
    EXPECT_EQ(RT_ERROR_NOT_FOUND, queue.CancelTimer(&a));  // gone after its third firing
    EXPECT_EQ(RT_OK, queue.CancelTimer(&b));
}

TEST_F(TimerQueue, ZeroIntervalOneShotFiresAtTheNextCheck) {
    ASSERT_EQ(RT_OK, queue.ScheduleTimer(&a, nullptr, CRtTimeValue::s_tvZero, 1));
    EXPECT_EQ(1, queue.CheckExpire());
    EXPECT_EQ(0, queue.CheckExpire());
    EXPECT_EQ(std::vector<std::string>{"a@0"}, fired);
}

TEST_F(TimerQueue, SchedulingAScheduledHandlerReplacesItsTimer) {
    const long oldSeconds[] = {5, 1};  // the old expiry after, then before, the new one
    for (long oldSec : oldSeconds) {
        SCOPED_TRACE(oldSec);
        fired.clear();
        long nowMs = (m_Clock.Now() - m_Start).GetTotalInMsec();
        ASSERT_EQ(RT_OK, queue.ScheduleTimer(&a, nullptr, CRtTimeValue(oldSec), 1));
        // RT_ERROR_FOUND reports that an older timer was replaced; the new one is scheduled all
        // the same.
        ASSERT_EQ(RT_ERROR_FOUND, queue.ScheduleTimer(&a, nullptr, CRtTimeValue(3L), 1));
        // Six seconds cover both the old and the new expiry, so a leftover old timer would add a
        // second entry. The clock is not reset between passes: the second starts at 6000 and
        // expects 9000.
        for (int i = 0; i < 6; ++i) CheckAfter(1000);
        EXPECT_EQ(std::vector<std::string>{"a@" + std::to_string(nowMs + 3000)}, fired);
    }
}

TEST_F(TimerQueue, LateCheckFiresAPeriodicTimerOnceAndKeepsItsPhase) {
    ASSERT_EQ(RT_OK, queue.ScheduleTimer(&a, nullptr, kOneSecond, 0));
    EXPECT_EQ(1, CheckAfter(3500));
    // The firings due at 1000, 2000 and 3000 collapse into one at 3500. The next stays on the
    // original grid at 4000 and does not move to 4500.
    EXPECT_TRUE(queue.GetEarliestTime() == m_Start + CRtTimeValue(4L));
    EXPECT_EQ(0, CheckAfter(400));
    EXPECT_EQ(1, CheckAfter(100));
    EXPECT_EQ((std::vector<std::string>{"a@3500", "a@4000"}), fired);
}

TEST_F(TimerQueue, TimersDueAtTheSameTimeFireLastScheduledFirst) {
    for (Handler* h : {&a, &b, &c}) queue.ScheduleTimer(h, nullptr, kOneSecond, 1);
    EXPECT_EQ(3, CheckAfter(1000));
    EXPECT_EQ((std::vector<std::string>{"c@1000", "b@1000", "a@1000"}), fired);
}

TEST_F(TimerQueue, ManyTimersFireInExpiryOrderWithTiesLastScheduledFirst) {
    std::mt19937 random(20240611);
    std::vector<std::string> names;
    std::vector<std::unique_ptr<Handler>> handlers;
    // Sorting pairs with the index negated puts the higher index first among equal times, which is
    // the order expected for ties.
    std::vector<std::pair<long, int>> expected;  // (expiry ms, minus scheduling index)
    for (int i = 0; i < 500; ++i) {
        names.push_back(std::to_string(i));
        // Each handler is allocated separately, so the address given to the queue stays valid when
        // the vector grows.
        handlers.emplace_back(new Handler(fired, names.back().c_str(), m_Start));
        long ms = static_cast<long>(random() % 50) * 10;
        // The extra 1000 us moves every expiry by the same 1 ms, so the expected list can leave it
        // out without changing the order. The clock stands still in this loop, which makes equal
        // intervals exact ties.
        queue.ScheduleTimer(handlers.back().get(), nullptr, CRtTimeValue(0L, ms * 1000 + 1000), 1);
        expected.push_back({ms, -i});
    }
    std::sort(expected.begin(), expected.end());
    CheckAfter(2000);
    ASSERT_EQ(expected.size(), fired.size());
    for (size_t i = 0; i < fired.size(); ++i) {
        EXPECT_EQ(std::to_string(-expected[i].second), fired[i].substr(0, fired[i].find('@')));
    }
}

TEST_F(TimerQueue, RemainingTimeIsUntilTheEarliestTimerOrUnlimitedAndLongWaitsAreLogged) {
    LogCapture log;
    CRtTimeValue remain;
    EXPECT_EQ(0, queue.CheckExpire(&remain));
    EXPECT_TRUE(remain == CRtTimeValue::s_tvMax);
    EXPECT_TRUE(log.InfoHas("CheckExpire, remain="));

    queue.ScheduleTimer(&a, nullptr, CRtTimeValue(5L), 1);
    queue.ScheduleTimer(&b, nullptr, CRtTimeValue(2L), 1);
    EXPECT_EQ(0, CheckAfter(500, &remain));
    // The timer of b is due at 2000 and the clock stands at 500, which leaves 1500.
    EXPECT_EQ(1500, remain.GetTotalInMsec());
}

TEST_F(TimerQueue, ClockSetBackIsLoggedAndTimersWaitForTheClockToReachThem) {
    LogCapture log;
    queue.ScheduleTimer(&a, nullptr, kOneSecond, 1);
    // Gives the queue a last check time to compare with; the next check then sees the clock ten
    // seconds behind it.
    queue.CheckExpire();
    EXPECT_EQ(0, CheckAfter(-10000));
    EXPECT_TRUE(log.ErrorHas("CheckExpire, time fall back! last="));
    EXPECT_TRUE(log.ErrorHas(" diff=10000"));
    // From -10000 this reaches 999 ms, one short of the expiry, which kept its absolute time when
    // the clock went back.
    EXPECT_EQ(0, CheckAfter(10999));
    EXPECT_EQ(1, CheckAfter(1));
}

TEST_F(TimerQueue, BigJumpAheadIsLoggedAndEachDueTimerFiresOnce) {
    LogCapture log;
    queue.ScheduleTimer(&a, nullptr, kOneSecond, 0);
    queue.ScheduleTimer(&b, nullptr, CRtTimeValue(60L), 1);
    queue.CheckExpire();
    EXPECT_EQ(2, CheckAfter(7200 * 1000L));
    EXPECT_TRUE(log.InfoHas("CheckExpire, big jump ahead! last="));
    // This difference is in seconds, while the one logged for a clock set back is in milliseconds.
    EXPECT_TRUE(log.InfoHas(" diff=7200"));
}

TEST_F(TimerQueue, HandlersMayCancelAndRescheduleTimersFromInsideOnTimeout) {
    queue.ScheduleTimer(&a, nullptr, kOneSecond, 0);
    queue.ScheduleTimer(&b, nullptr, CRtTimeValue(2L), 1);
    queue.ScheduleTimer(&c, nullptr, kOneSecond, 0);
    // At 1000 the timer of c fires first, as the last one scheduled, and moves itself to 4000.
    // Then a cancels itself and also b, which was due at 2000. The second move of c, to 7000, lies
    // beyond the five seconds run here.
    a.onTimeout = [this] {
        EXPECT_EQ(RT_OK, queue.CancelTimer(&a));
        EXPECT_EQ(RT_OK, queue.CancelTimer(&b));
    };
    c.onTimeout = [this] { queue.ScheduleTimer(&c, nullptr, CRtTimeValue(3L), 1); };
    for (int i = 0; i < 5; ++i) CheckAfter(1000);
    EXPECT_EQ((std::vector<std::string>{"c@1000", "a@1000", "c@4000"}), fired);
}

#include "util/h/RtConditionVariable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "support/FakeClock.h"
#include "util/h/RtTimeValue.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Far beyond any single wait below: a call that has not returned by then is taken as hung.
const milliseconds kHung(3000);

double SecondsSince(Clock::time_point aStart) {
    return std::chrono::duration<double>(Clock::now() - aStart).count();
}

template <class Fn>
std::future<RtResult> RunAsync(Fn aFn) {
    return std::async(std::launch::async, aFn);
}

bool Finished(std::future<RtResult>& aFuture, milliseconds aWithin = kHung) {
    return aFuture.wait_for(aWithin) == std::future_status::ready;
}

struct CondWaiter {
    CRtMutexThread mutex;
    CRtConditionVariableThread condition{mutex};

    RtResult WaitFor(double aSeconds) {
        CRtTimeValue limit(aSeconds);
        mutex.Lock();
        RtResult rv = condition.Wait(&limit);
        mutex.UnLock();
        return rv;
    }
};

TEST(ConditionVariable, TimedWaitWithoutSignalTimesOutAfterTheLimit) {
    CondWaiter waiter;
    Clock::time_point start = Clock::now();
    EXPECT_EQ(RT_ERROR_TIMEOUT, waiter.WaitFor(0.3));
    double elapsed = SecondsSince(start);
    EXPECT_GE(elapsed, 0.29);
    EXPECT_LT(elapsed, 1.5);
}

TEST(ConditionVariable, TimedWaitFollowsTheRealClockWhateverTheTestClockSays) {
    const long clockSettings[] = {1000, 4102444800 /* year 2100 */};
    for (long setting : clockSettings) {
        FakeClock clock(setting);
        CondWaiter waiter;
        std::thread jumper([&clock] {
            std::this_thread::sleep_for(milliseconds(50));
            clock.Advance(CRtTimeValue(-7200));
        });
        Clock::time_point start = Clock::now();
        EXPECT_EQ(RT_ERROR_TIMEOUT, waiter.WaitFor(0.25)) << setting;
        double elapsed = SecondsSince(start);
        jumper.join();
        EXPECT_GE(elapsed, 0.24) << setting;
        EXPECT_LT(elapsed, 1.5) << setting;
    }
}

TEST(ConditionVariable, SignalAndBroadcastWakeWaiters) {
    CondWaiter waiter;
    int ready = 0;
    auto waitForReady = [&waiter, &ready] {
        CRtTimeValue limit(2.0);
        waiter.mutex.Lock();
        RtResult rv = RT_OK;
        while (!ready && rv == RT_OK) rv = waiter.condition.Wait(&limit);
        waiter.mutex.UnLock();
        return rv;
    };
    std::vector<std::future<RtResult>> waiters;
    for (int i = 0; i < 3; ++i) waiters.push_back(RunAsync(waitForReady));
    std::this_thread::sleep_for(milliseconds(50));

    waiter.mutex.Lock();
    ready = 1;
    EXPECT_EQ(RT_OK, waiter.condition.Signal());
    EXPECT_EQ(RT_OK, waiter.condition.Broadcast());
    waiter.mutex.UnLock();
    for (auto& f : waiters) {
        ASSERT_TRUE(Finished(f));
        EXPECT_EQ(RT_OK, f.get());
    }
}

TEST(ConditionVariable, LimitOfNoTimeLimitDoesNotOverflow) {
    CondWaiter waiter;
    auto f = RunAsync([&waiter] {
        CRtTimeValue forever = CRtTimeValue::s_tvMax;
        waiter.mutex.Lock();
        RtResult rv = waiter.condition.Wait(&forever);
        waiter.mutex.UnLock();
        return rv;
    });
    // Waiting for s_tvMax must block rather than fail or time out at once.
    EXPECT_FALSE(Finished(f, milliseconds(200)));
    Clock::time_point start = Clock::now();
    while (!Finished(f, milliseconds(10)) && SecondsSince(start) < 2.5) {
        waiter.mutex.Lock();
        waiter.condition.Signal();
        waiter.mutex.UnLock();
    }
    ASSERT_TRUE(Finished(f));
    EXPECT_EQ(RT_OK, f.get());
}

RtResult WaitZero(CRtEventThread& aEvent) {
    CRtTimeValue zero;
    return aEvent.Wait(&zero);
}

RtResult WaitSeconds(CRtEventThread& aEvent, double aSeconds) {
    CRtTimeValue limit(aSeconds);
    return aEvent.Wait(&limit);
}

TEST(EventThread, AutoResetSignalWithoutWaiterIsConsumedByTheNextWaitOnly) {
    CRtEventThread event(0, 0, "auto");
    EXPECT_EQ(RT_OK, event.Signal());
    Clock::time_point start = Clock::now();
    EXPECT_EQ(RT_OK, WaitSeconds(event, 2.0));
    EXPECT_LT(SecondsSince(start), 0.1);

    start = Clock::now();
    EXPECT_EQ(RT_ERROR_TIMEOUT, WaitSeconds(event, 0.2));
    EXPECT_GE(SecondsSince(start), 0.19);
}

TEST(EventThread, InitialStateAndPulseWithoutWaiters) {
    const struct {
        int manual;
        int initial;
        bool pulseFirst;
        RtResult want;
    } cases[] = {
        {0, 1, false, RT_OK},
        {1, 1, false, RT_OK},
        {0, 0, false, RT_ERROR_TIMEOUT},
        {0, 1, true, RT_ERROR_TIMEOUT},
        {1, 1, true, RT_ERROR_TIMEOUT},
    };
    for (const auto& c : cases) {
        CRtEventThread event(c.manual, c.initial, nullptr);
        if (c.pulseFirst) {
            EXPECT_EQ(RT_OK, event.Pulse());
        }
        EXPECT_EQ(c.want, WaitZero(event)) << c.manual << c.initial << c.pulseFirst;
    }
}

TEST(EventThread, AutoResetSignalReleasesExactlyOneOfTwoWaiters) {
    CRtEventThread event(0, 0, nullptr);
    auto first = RunAsync([&event] { return WaitSeconds(event, 0.5); });
    auto second = RunAsync([&event] { return WaitSeconds(event, 0.5); });
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(RT_OK, event.Signal());
    ASSERT_TRUE(Finished(first) && Finished(second));
    RtResult a = first.get(), b = second.get();
    EXPECT_TRUE((a == RT_OK && b == RT_ERROR_TIMEOUT) || (a == RT_ERROR_TIMEOUT && b == RT_OK))
        << a << " " << b;
    EXPECT_EQ(RT_ERROR_TIMEOUT, WaitZero(event));
}

TEST(EventThread, ManualResetSignalReleasesEveryWaiterUntilPulsed) {
    CRtEventThread event(1, 0, nullptr);
    std::vector<std::future<RtResult>> waiters;
    for (int i = 0; i < 3; ++i) waiters.push_back(RunAsync([&event] { return event.Wait(); }));
    // Runs before the futures are destroyed, so a failing test cannot hang on them.
    struct ReleaseAll {
        CRtEventThread& event;
        ~ReleaseAll() {
            event.Signal();
            event.Pulse();
        }
    } releaseAll{event};
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(RT_OK, event.Signal());
    for (auto& f : waiters) {
        ASSERT_TRUE(Finished(f));
        EXPECT_EQ(RT_OK, f.get());
    }
    EXPECT_EQ(RT_OK, WaitZero(event));
    EXPECT_EQ(RT_OK, WaitZero(event));

    EXPECT_EQ(RT_OK, event.Pulse());
    EXPECT_EQ(RT_ERROR_TIMEOUT, WaitSeconds(event, 0.2));
}

TEST(EventThread, PulseReleasesTheCurrentWaiterAndLeavesTheEventNotSignalled) {
    for (int manual = 0; manual <= 1; ++manual) {
        CRtEventThread event(manual, 0, nullptr);
        auto waiter = RunAsync([&event] { return WaitSeconds(event, 2.0); });
        // The waiter may not be waiting yet when a pulse comes; pulse until it has left.
        Clock::time_point start = Clock::now();
        while (!Finished(waiter, milliseconds(10)) && SecondsSince(start) < 2.5) event.Pulse();
        ASSERT_TRUE(Finished(waiter));
        EXPECT_EQ(RT_OK, waiter.get()) << manual;
        EXPECT_EQ(RT_ERROR_TIMEOUT, WaitZero(event)) << manual;
    }
}

TEST(EventThread, TimedWaitIgnoresTheTestClock) {
    FakeClock clock(4102444800);
    CRtEventThread event(0, 0, nullptr);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(RT_ERROR_TIMEOUT, WaitSeconds(event, 0.2));
    double elapsed = SecondsSince(start);
    EXPECT_GE(elapsed, 0.19);
    EXPECT_LT(elapsed, 1.5);
}

TEST(Semaphore, CountsLocksAndPosts) {
    CRtSemaphore semaphore(2, nullptr, 10);
    auto twoLocks = RunAsync([&semaphore] {
        RtResult rv = semaphore.Lock();
        return rv == RT_OK ? semaphore.Lock() : rv;
    });
    ASSERT_TRUE(Finished(twoLocks));
    EXPECT_EQ(RT_OK, twoLocks.get());

    auto blocked = RunAsync([&semaphore] {
        RtResult rv = RT_OK;
        for (int i = 0; i < 3 && rv == RT_OK; ++i) rv = semaphore.Lock();
        return rv;
    });
    EXPECT_FALSE(Finished(blocked, milliseconds(100)));
    EXPECT_EQ(RT_OK, semaphore.UnLock());
    EXPECT_FALSE(Finished(blocked, milliseconds(100)));
    EXPECT_EQ(RT_OK, semaphore.PostN(2));
    bool done = Finished(blocked);
    if (!done) semaphore.PostN(3);  // free the thread so the test fails instead of hanging
    ASSERT_TRUE(done);
    EXPECT_EQ(RT_OK, blocked.get());
}

}  // namespace

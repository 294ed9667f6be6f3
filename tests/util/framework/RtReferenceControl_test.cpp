/*
 * Checks reference counting, from the bare atomic counter through objects that delete themselves
 * on the last release to objects whose deletion is put off to a timer. Destruction is observed
 * through Tracked, which bumps a counter owned by the test. The timer cases install a fake queue
 * for the current thread; a last release schedules the delete there, and nothing is destroyed
 * until the test fires the queue. Where the queue is absent or refuses, the object has to stay
 * alive.
 */
#include "util/h/RtReferenceControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/LogCapture.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtMutex.h"

namespace {

// Notes its own destruction in a counter the test owns.
template <class Base>
class Tracked : public Base {
public:
    // Only a reference is kept, so the counter must outlive the object.
    explicit Tracked(int& aDestroyed) : m_rDestroyed(aDestroyed) {}
    ~Tracked() override { ++m_rDestroyed; }

private:
    int& m_rDestroyed;
};

TEST(ReferenceControl, LastReleaseDestroysAndCountsAreReturned) {
    int destroyed = 0;
    auto* object = new Tracked<CRtReferenceControlT<CRtMutexNullSingleThread>>(destroyed);
    // A new object starts at 0, not 1: its creator holds no reference until it adds one.
    EXPECT_EQ(0u, object->GetReference());
    EXPECT_EQ(1u, object->AddReference());
    EXPECT_EQ(2u, object->AddReference());
    EXPECT_EQ(1u, object->ReleaseReference());
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(0u, object->ReleaseReference());
    EXPECT_EQ(1, destroyed);
}

TEST(ReferenceControl, ThreadSafeCountsSurviveConcurrentUse) {
    int destroyed = 0;
    auto* object = new Tracked<CRtReferenceControlT<CRtMutexThread>>(destroyed);
    // This reference keeps the count at 1 or more, so no release in the threads below can be the
    // last and delete the object under the others.
    object->AddReference();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([object] {
            for (int i = 0; i < 20000; ++i) {
                object->AddReference();
                object->ReleaseReference();
            }
        });
    }
    for (std::thread& t : threads) t.join();
    // Each of the 80000 pairs cancels out; a lost update would leave a count other than 1 or
    // delete the object early.
    EXPECT_EQ(1u, object->GetReference());
    EXPECT_EQ(0, destroyed);
    object->ReleaseReference();
    EXPECT_EQ(1, destroyed);
}

// The window for a race is short, so it is tried 200 times. The counter is atomic because two
// threads deleting by mistake would both write it.
TEST(ReferenceControl, ConcurrentLastReleasesDeleteExactlyOnce) {
    for (int round = 0; round < 200; ++round) {
        std::atomic<int> destroyed{0};
        struct Counted : CRtReferenceControlT<CRtMutexThread> {
            explicit Counted(std::atomic<int>& aDestroyed) : m_rDestroyed(aDestroyed) {}
            ~Counted() override { ++m_rDestroyed; }
            std::atomic<int>& m_rDestroyed;
        };
        auto* object = new Counted(destroyed);
        const int holders = 4;
        // All references are taken before any thread starts, so only the releases compete and
        // exactly one of them reaches 0.
        for (int i = 0; i < holders; ++i) object->AddReference();
        std::vector<std::thread> threads;
        for (int t = 0; t < holders; ++t)
            threads.emplace_back([object] { object->ReleaseReference(); });
        for (std::thread& t : threads) t.join();
        ASSERT_EQ(1, destroyed.load()) << "round " << round;
    }
}

// A count belongs to the holders of one object and is not part of its value: the original stands
// at 1, yet its copy stays at 0 after both construction and assignment.
TEST(ReferenceControl, CopyStartsWithoutReferences) {
    CRtReferenceControlT<CRtMutexNullSingleThread> original;
    original.AddReference();
    CRtReferenceControlT<CRtMutexNullSingleThread> copy(original);
    EXPECT_EQ(0u, copy.GetReference());
    copy = original;
    EXPECT_EQ(0u, copy.GetReference());
}

TEST(AtomicOperation, IncrementAndDecrementReturnTheNewValue) {
    CRtAtomicOperationT<CRtMutexNullSingleThread> single;
    CRtAtomicOperationT<CRtMutexThread> shared(5);
    // The default value is 0, and counting below it gives -1 rather than wrapping round.
    EXPECT_EQ(1, ++single);
    EXPECT_EQ(0, --single);
    EXPECT_EQ(-1, --single);
    EXPECT_EQ(6, ++shared);
    EXPECT_EQ(5, --shared);
    EXPECT_EQ(5, shared.GetValue());
}

// A stand-in for the thread's timer queue: keeps the scheduled handlers until the test fires.
class TestTimerQueue : public IRtTimerQueue {
public:
    RtResult scheduleResult = RT_OK;
    std::vector<IRtTimerHandler*> handlers;
    // Neither 99 is a value the test expects, so finding a zero interval and a count of 1 proves
    // that ScheduleTimer was called.
    CRtTimeValue lastInterval = CRtTimeValue(99);
    unsigned lastCount = 99;

    // The arguments are recorded even when the call is refused, but the handler is kept only on
    // RT_OK.
    RtResult ScheduleTimer(IRtTimerHandler* aEh, void*, const CRtTimeValue& aInterval,
                           unsigned aCount) override {
        lastInterval = aInterval;
        lastCount = aCount;
        if (scheduleResult == RT_OK) handlers.push_back(aEh);
        return scheduleResult;
    }
    RtResult CancelTimer(IRtTimerHandler*) override { return RT_ERROR_NOT_FOUND; }

    void FireAll() {
        std::vector<IRtTimerHandler*> due;
        // The list is emptied before the calls because a handler may delete itself or schedule
        // again; anything new waits for the next FireAll.
        due.swap(handlers);
        for (IRtTimerHandler* h : due) h->OnTimeout(CRtTimeValue::GetTimeOfDay(), nullptr);
    }
};

// Installs a timer queue as the calling thread's for its scope.
class ScopedThreadTimerQueue {
public:
    explicit ScopedThreadTimerQueue(IRtTimerQueue* aQueue) {
        CRtThreadManager::SetCurrentThreadTimerQueue(aQueue);
    }
    // Leaves the thread with no queue rather than the one before, so these scopes must not be
    // nested.
    ~ScopedThreadTimerQueue() { CRtThreadManager::SetCurrentThreadTimerQueue(nullptr); }
};

using TimerDeleted = Tracked<CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread>>;

TEST(TimerDelete, LastReleaseDeletesAtTheNextTimerCheckOfTheReleasingThread) {
    TestTimerQueue queue;
    ScopedThreadTimerQueue installed(&queue);
    int destroyed = 0;
    auto* object = new TimerDeleted(destroyed);
    object->AddReference();
    // The result is 0 as with an immediate delete, although the object still exists.
    EXPECT_EQ(0u, object->ReleaseReference());

    EXPECT_EQ(0, destroyed);  // still alive: the caller may go on using it in its callback
    ASSERT_EQ(1u, queue.handlers.size());
    EXPECT_TRUE(queue.lastInterval == CRtTimeValue::s_tvZero);
    EXPECT_EQ(1u, queue.lastCount);
    // The delete happens inside this OnTimeout call, so the object must not be touched afterwards.
    queue.FireAll();
    EXPECT_EQ(1, destroyed);
}

TEST(TimerDelete, LaunchResultFollowsTheQueueAndASecondLaunchIsRefused) {
    const struct {
        bool haveQueue;
        RtResult queueResult;
        RtResult want;
    } cases[] = {
        {true, RT_OK, RT_OK},
        {true, RT_ERROR_FOUND, RT_OK},  // already scheduled: the delete is on its way
        {true, RT_ERROR_FAILURE, RT_ERROR_FAILURE},
        {false, RT_OK, RT_ERROR_NULL_POINTER},
    };
    for (const auto& c : cases) {
        TestTimerQueue queue;
        queue.scheduleResult = c.queueResult;
        ScopedThreadTimerQueue installed(c.haveQueue ? &queue : nullptr);
        int destroyed = 0;
        // The owner lives on the stack, so the queue is never fired here: a timeout would delete
        // it.
        TimerDeleted owner(destroyed);
        CRtTimerDeleteT<TimerDeleted> deleter(&owner);

        LogCapture log;
        EXPECT_EQ(c.want, deleter.Launch()) << c.queueResult;
        // The error is expected exactly when Launch fails, so RT_ERROR_FOUND, which counts as
        // success, must log nothing.
        EXPECT_EQ(RT_FAILED(c.want),
                  log.ErrorHas("CRtTimerDeleteT::Launch, ScheduleTimer() failde! rv=" +
                               std::to_string(c.want)))
            << c.queueResult;
        EXPECT_FALSE(log.ErrorHas("Assert failed: !m_bHaveLaunched"));
        // The first launch uses up the deleter whatever its result; even after a failure a second
        // one is refused.
        EXPECT_EQ(RT_ERROR_ALREADY_INITIALIZED, deleter.Launch()) << c.queueResult;
        EXPECT_TRUE(log.ErrorHas("Assert failed: !m_bHaveLaunched"));
        EXPECT_EQ(0, destroyed);
    }
}

TEST(TimerDelete, RefusedDeleteLeavesTheObjectAlive) {
    // With no timer queue on this thread, the delayed delete cannot be scheduled.
    ScopedThreadTimerQueue installed(nullptr);
    int destroyed = 0;
    auto* object = new TimerDeleted(destroyed);
    object->AddReference();
    LogCapture log;
    object->ReleaseReference();
    EXPECT_TRUE(log.ErrorHas("CRtTimerDeleteT::Launch, ScheduleTimer() failde! rv=10005"));
    EXPECT_EQ(0, destroyed);
    // The count is already 0 and no timer will come, so the test has to delete the object itself.
    delete object;
}

}  // namespace

/*
 * Checks that a held mutex shuts out other threads and that the scoped guard unlocks only what it
 * locked. Exclusion is probed from a second thread, since a recursive mutex would let its own
 * holder in again. The guard's bookkeeping is checked against a counting mutex whose Lock can be
 * made to fail, then once against a real one.
 */
#include "util/h/RtMutex.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "support/LogCapture.h"

namespace {

// TryLock from another thread: whether that thread could take the mutex now.
template <class Mutex>
bool FreeForOtherThreads(Mutex& aMutex) {
    // The probe undoes its own lock, and get() waits for it to finish, so the mutex is left as it
    // was found.
    return std::async(std::launch::async,
                      [&aMutex] {
                          if (RT_FAILED(aMutex.TryLock())) return false;
                          aMutex.UnLock();
                          return true;
                      })
        .get();
}

TEST(Mutex, PlainMutexIsBusyForOthersWhileHeld) {
    CRtMutexThread mutex;
    ASSERT_EQ(RT_OK, mutex.Lock());
    EXPECT_FALSE(FreeForOtherThreads(mutex));
    EXPECT_EQ(RT_ERROR_FAILURE, mutex.TryLock());  // not recursive
    EXPECT_EQ(RT_OK, mutex.UnLock());
    EXPECT_TRUE(FreeForOtherThreads(mutex));
}

TEST(Mutex, RecursiveMutexNeedsOneUnlockPerLock) {
    CRtMutexThreadRecursive mutex;
    ASSERT_EQ(RT_OK, mutex.Lock());
    ASSERT_EQ(RT_OK, mutex.Lock());
    EXPECT_EQ(RT_OK, mutex.UnLock());
    // Two locks and one unlock leave one lock outstanding, so other threads must still be refused.
    EXPECT_FALSE(FreeForOtherThreads(mutex));
    EXPECT_EQ(RT_OK, mutex.UnLock());
    EXPECT_TRUE(FreeForOtherThreads(mutex));
}

TEST(Mutex, UnlockOfAMutexHeldByAnotherThreadFails) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer reports the deliberate misuse itself";
#endif
    CRtMutexThreadRecursive mutex;  // recursive mutexes check their owner
    ASSERT_EQ(RT_OK, mutex.Lock());
    LogCapture log;
    RtResult rv = std::async(std::launch::async, [&mutex] { return mutex.UnLock(); }).get();
    EXPECT_EQ(RT_ERROR_FAILURE, rv);
    EXPECT_TRUE(log.ErrorHas("CRtMutexBase::UnLock, pthread_mutex_unlock() failed! err="));
    // The refused unlock must leave the owner's lock in place, so the owner can still release it.
    EXPECT_EQ(RT_OK, mutex.UnLock());
}

// Counts the calls a guard makes; its Lock fails on demand.
struct ScriptedMutex {
    RtResult lockResult = RT_OK;
    int locks = 0;
    int unlocks = 0;
    RtResult Lock() {
        ++locks;
        return lockResult;
    }
    RtResult UnLock() {
        ++unlocks;
        return RT_OK;
    }
};

TEST(MutexGuard, GuardWhoseLockFailedNeverUnlocks) {
    ScriptedMutex mutex;
    mutex.lockResult = RT_ERROR_FAILURE;
    {
        CRtMutexGuardT<ScriptedMutex> guard(mutex);
        // The guard holds nothing, so it answers RT_OK without calling the mutex; its destructor
        // must not call it either.
        EXPECT_EQ(RT_OK, guard.UnLock());
    }
    EXPECT_EQ(1, mutex.locks);
    EXPECT_EQ(0, mutex.unlocks);
}

TEST(MutexGuard, EarlyUnlockAndRelockUnlockExactlyOnceEach) {
    ScriptedMutex mutex;
    {
        CRtMutexGuardT<ScriptedMutex> guard(mutex);
        EXPECT_EQ(RT_OK, guard.UnLock());
        EXPECT_EQ(RT_OK, guard.UnLock());  // holds nothing any more
        EXPECT_EQ(1, mutex.unlocks);
        // The guard holds the mutex again from here, so its destructor makes the second unlock.
        EXPECT_EQ(RT_OK, guard.Lock());
    }
    EXPECT_EQ(2, mutex.locks);
    EXPECT_EQ(2, mutex.unlocks);
}

TEST(MutexGuard, GuardHoldsARealMutexForItsScope) {
    CRtMutexThread mutex;
    {
        CRtMutexGuardT<CRtMutexThread> guard(mutex);
        EXPECT_FALSE(FreeForOtherThreads(mutex));
    }
    EXPECT_TRUE(FreeForOtherThreads(mutex));
}

TEST(MutexNullSingleThread, LockAndUnlockAlwaysSucceed) {
    CRtMutexNullSingleThread none;
    EXPECT_EQ(RT_OK, none.Lock());
    EXPECT_EQ(RT_OK, none.Lock());
    EXPECT_EQ(RT_OK, none.UnLock());
}

}  // namespace

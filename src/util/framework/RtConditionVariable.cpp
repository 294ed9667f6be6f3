/*
 * Supplies blocking primitives for threads: a condition variable tied to a caller's mutex, an
 * event with manual or automatic reset built on it, and a counting semaphore over sem_t. The event
 * keeps its state under its own mutex: Signal and Pulse record a release there before the lock is
 * dropped, and Wait returns success only after finding one. Time limits become absolute monotonic
 * deadlines, so a change of the wall clock neither stretches nor shortens a wait.
 */
#include "util/h/RtConditionVariable.h"

#include <errno.h>
#include <time.h>

#include <climits>

#include "util/h/RtDebug.h"
#include "util/h/RtThreadAnnotations.h"
#include "util/h/RtTimeValue.h"

namespace {

CRtTimeValue MonotonicNow() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return CRtTimeValue(static_cast<long>(now.tv_sec), static_cast<int>(now.tv_nsec / 1000));
}

// Monotonic now plus aTimeout; a limit too far away to represent becomes the farthest one.
CRtTimeValue MonotonicDeadline(const CRtTimeValue& aTimeout) {
    CRtTimeValue now = MonotonicNow();
    // The extra 1 leaves room for the carry from the microseconds: 0.6 s and 0.7 s add up to one
    // more whole second than their seconds fields do.
    if (aTimeout.GetSec() > LONG_MAX - now.GetSec() - 1) return CRtTimeValue::s_tvMax;
    CRtTimeValue deadline = now + aTimeout;
    // A strongly negative limit would give a negative time; zero has passed just as surely and is
    // a valid timespec.
    return deadline < CRtTimeValue::s_tvZero ? CRtTimeValue::s_tvZero : deadline;
}

timespec ToTimespec(const CRtTimeValue& aTime) {
    timespec ts;
    ts.tv_sec = aTime.GetSec();
    ts.tv_nsec = static_cast<long>(aTime.GetUsec()) * 1000;
    return ts;
}

}  // namespace

CRtConditionVariableThread::CRtConditionVariableThread(CRtMutexThread& aMutex) : m_Mutex(aMutex) {
    pthread_condattr_t attr;
    int err = pthread_condattr_init(&attr);
    if (!err) {
        // The clock must match MonotonicNow(): against the default realtime clock a monotonic
        // deadline would normally lie far in the past, and timed waits would end at once.
        err = pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
        if (!err) err = pthread_cond_init(&m_Condition, &attr);
        pthread_condattr_destroy(&attr);
    }
    if (err) {
        RT_ERROR_TRACE(
            "CRtConditionVariableThread::CRtConditionVariableThread, pthread_cond_init() failed! "
            "err="
            << err);
    }
}

CRtConditionVariableThread::~CRtConditionVariableThread() {
    int err = pthread_cond_destroy(&m_Condition);
    if (err) {
        RT_ERROR_TRACE(
            "CRtConditionVariableThread::~CRtConditionVariableThread, pthread_cond_destroy() "
            "failed! err="
            << err);
    }
}

// The caller holds m_Mutex; it is released while blocked and held again on return. RT_OK may also
// be a spurious wake-up, so callers test their own condition in a loop, as CRtEventThread::Wait
// does. Null waits without limit; aTimeout is relative and is not reduced by the time spent.
RtResult CRtConditionVariableThread::Wait(CRtTimeValue* aTimeout) {
    if (!aTimeout) {
        int err = pthread_cond_wait(&m_Condition, &m_Mutex.GetMutexType());
        if (err == 0 || err == EINTR) return RT_OK;
        RT_ERROR_TRACE("CRtConditionVariableThread::Wait, pthread_cond_wait() failed! err=" << err);
        return RT_ERROR_FAILURE;
    }

    timespec deadline = ToTimespec(MonotonicDeadline(*aTimeout));
    int err = pthread_cond_timedwait(&m_Condition, &m_Mutex.GetMutexType(), &deadline);
    if (err == 0 || err == EINTR) return RT_OK;
    if (err == ETIMEDOUT) return RT_ERROR_TIMEOUT;
    RT_ERROR_TRACE(
        "CRtConditionVariableThread::Wait, pthread_cond_timedwait() failed! err=" << err);
    return RT_ERROR_FAILURE;
}

RtResult CRtConditionVariableThread::Signal() {
    int err = pthread_cond_signal(&m_Condition);
    if (err == 0) return RT_OK;
    RT_ERROR_TRACE("CRtConditionVariableThread::Signal, pthread_cond_signal() failed! err=" << err);
    return RT_ERROR_FAILURE;
}

RtResult CRtConditionVariableThread::Broadcast() {
    int err = pthread_cond_broadcast(&m_Condition);
    if (err == 0) return RT_OK;
    RT_ERROR_TRACE(
        "CRtConditionVariableThread::Signal, pthread_cond_broadcast() failed! err=" << err);
    return RT_ERROR_FAILURE;
}

CRtEventThread::CRtEventThread(int aManualReset, int aInitialState, const char*)
    : m_Condition(m_Mutex),
      m_bManualReset(aManualReset),
      m_bSignaled(aInitialState),
      m_nWaiters(0),
      m_nReleased(0),
      m_nPulseGeneration(0) {}

// Needs the lock. With manual reset, a waiter that entered at generation 4 leaves once Pulse makes
// it 5, although m_bSignaled is 0 again. With automatic reset, a release must be left to take;
// m_nReleased never exceeds m_nWaiters.
bool CRtEventThread::IsReleased_l(unsigned long aGeneration) const {
    if (m_bManualReset) return m_bSignaled || aGeneration != m_nPulseGeneration;
    return m_nReleased > 0;
}

// A waiter leaves only once it was released: a spurious wake-up of the condition variable goes
// back to waiting for what is left of the time limit.
RtResult CRtEventThread::Wait(CRtTimeValue* aTimeout) RT_NO_THREAD_SAFETY_ANALYSIS {
    RtResult rv = m_Mutex.Lock();
    RT_ASSERTE_RETURN(RT_SUCCEEDED(rv), rv);

    if (m_bSignaled) {
        if (!m_bManualReset) m_bSignaled = 0;
        m_Mutex.UnLock();
        return RT_OK;
    }

    CRtTimeValue deadline;
    // Fixed once, so repeated wake-ups do not restart the limit: with 500 ms allowed and a stray
    // wake-up after 200 ms, the next wait gets about 300 ms.
    if (aTimeout) deadline = MonotonicDeadline(*aTimeout);
    unsigned long generation = m_nPulseGeneration;
    ++m_nWaiters;
    for (;;) {
        // Tested before the result of the last wait, so a release that coincides with a timeout is
        // taken. Leaving with the error instead would keep m_nReleased counted for a waiter that
        // is gone.
        if (IsReleased_l(generation)) {
            if (!m_bManualReset) --m_nReleased;
            rv = RT_OK;
            break;
        }
        if (RT_FAILED(rv)) break;
        if (aTimeout) {
            CRtTimeValue remain = deadline - MonotonicNow();
            rv = m_Condition.Wait(&remain);
        } else {
            rv = m_Condition.Wait(nullptr);
        }
    }
    --m_nWaiters;
    m_Mutex.UnLock();
    return rv;
}

RtResult CRtEventThread::Signal() RT_NO_THREAD_SAFETY_ANALYSIS {
    RtResult rv = m_Mutex.Lock();
    RT_ASSERTE_RETURN(RT_SUCCEEDED(rv), rv);

    if (m_bManualReset) {
        m_bSignaled = 1;
        rv = m_Condition.Broadcast();
    } else if (m_nWaiters > m_nReleased) {
        // A waiter takes the signal, so the event stays not signalled.
        ++m_nReleased;
        rv = m_Condition.Signal();
    } else {
        // Every waiter already has a release coming, so the signal is kept for a later Wait().
        // Further signals until then merge into this one.
        m_bSignaled = 1;
    }
    m_Mutex.UnLock();
    return rv;
}

RtResult CRtEventThread::Pulse() RT_NO_THREAD_SAFETY_ANALYSIS {
    RtResult rv = m_Mutex.Lock();
    RT_ASSERTE_RETURN(RT_SUCCEEDED(rv), rv);

    if (m_bManualReset) {
        // Frees just the threads waiting now: they hold the old generation, while a later Wait()
        // reads the new one and blocks.
        ++m_nPulseGeneration;
        rv = m_Condition.Broadcast();
    } else if (m_nWaiters > m_nReleased) {
        ++m_nReleased;
        rv = m_Condition.Signal();
    }
    m_bSignaled = 0;
    m_Mutex.UnLock();
    return rv;
}

CRtSemaphore::CRtSemaphore(int aInitialCount, const char*, int) {
    if (sem_init(&m_Semaphore, 0, static_cast<unsigned>(aInitialCount)) != 0)
        RT_ERROR_TRACE("CRtSemaphore::CRtSemaphore, sem_init() failed! err=" << errno);
}

CRtSemaphore::~CRtSemaphore() {
    if (sem_destroy(&m_Semaphore) != 0)
        RT_ERROR_TRACE("CRtSemaphore::~CRtSemaphore, sem_destroy() failed! err=" << errno);
}

RtResult CRtSemaphore::Lock() {
    // A signal delivered to the waiting thread is no failure: keep waiting.
    int rc;
    do {
        rc = sem_wait(&m_Semaphore);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return RT_OK;
    RT_ERROR_TRACE("CRtSemaphore::Lock, sem_wait() failed! err=" << errno);
    return RT_ERROR_FAILURE;
}

RtResult CRtSemaphore::UnLock() { return PostN(1); }

// sem_post() adds one unit at a time, so a failure midway leaves the earlier units posted. A count
// of zero or less posts nothing and returns RT_OK.
RtResult CRtSemaphore::PostN(int aCount) {
    for (int i = 0; i < aCount; ++i) {
        if (sem_post(&m_Semaphore) != 0) {
            RT_ERROR_TRACE("CRtSemaphore::UnLock, sem_post() failed! err=" << errno);
            return RT_ERROR_FAILURE;
        }
    }
    return RT_OK;
}

#ifndef RT_CONDITION_VARIABLE_H
#define RT_CONDITION_VARIABLE_H

#include <pthread.h>
#include <semaphore.h>

#include "util/h/RtDefines.h"
#include "util/h/RtMutex.h"

class CRtTimeValue;

// Time limits of the waits below are measured on the monotonic clock, so neither a test clock
// behind CRtTimeValue::GetTimeOfDay nor a wall-clock jump can stretch or shorten a wait.

// Shared by the waiting and the signalling thread; waits with a CRtMutexThread that the caller
// holds.
class CRtConditionVariableThread {
public:
    explicit CRtConditionVariableThread(CRtMutexThread& aMutex);
    ~CRtConditionVariableThread();

    // Without a time value, waits without limit. RT_OK when woken, RT_ERROR_TIMEOUT when the limit
    // passed. Predicates are the caller's business: a wake-up re-checks nothing.
    RtResult Wait(CRtTimeValue* aTimeout = nullptr);
    RtResult Signal();
    RtResult Broadcast();

private:
    CRtMutexThread& m_Mutex;
    pthread_cond_t m_Condition;

    CRtConditionVariableThread(const CRtConditionVariableThread&) = delete;
    CRtConditionVariableThread& operator=(const CRtConditionVariableThread&) = delete;
};

// An event with manual or automatic reset, shared by the waiting and the signalling threads.
class CRtEventThread {
public:
    // The name is not used.
    CRtEventThread(int aManualReset = 0, int aInitialState = 0, const char* aName = nullptr);

    // RT_OK when signalled, RT_ERROR_TIMEOUT when the limit passed.
    RtResult Wait(CRtTimeValue* aTimeout = nullptr);
    RtResult Signal();
    // Releases the current waiters (all with manual reset, one otherwise); leaves it not signalled.
    RtResult Pulse();

private:
    bool IsReleased_l(unsigned long aGeneration) const RT_REQUIRES(m_Mutex);

    CRtMutexThread m_Mutex;
    CRtConditionVariableThread m_Condition;
    int m_bManualReset;
    int m_bSignaled RT_GUARDED_BY(m_Mutex);
    long m_nWaiters RT_GUARDED_BY(m_Mutex);
    // Waiters released by an automatic-reset Signal or Pulse that have not left Wait yet.
    long m_nReleased RT_GUARDED_BY(m_Mutex);
    // Bumped by a manual-reset Pulse: every waiter that began before it leaves.
    unsigned long m_nPulseGeneration RT_GUARDED_BY(m_Mutex);
};

// A counting semaphore. Name and maximum are not used.
class CRtSemaphore {
public:
    CRtSemaphore(int aInitialCount = 0, const char* aName = nullptr, int aMaximum = 0x7fffffff);
    ~CRtSemaphore();

    RtResult Lock();
    RtResult UnLock();
    RtResult PostN(int aCount);

private:
    sem_t m_Semaphore;

    CRtSemaphore(const CRtSemaphore&) = delete;
    CRtSemaphore& operator=(const CRtSemaphore&) = delete;
};

#endif

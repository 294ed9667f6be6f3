#ifndef RT_MUTEX_H
#define RT_MUTEX_H

#include <pthread.h>

#include "util/h/RtDefines.h"
#include "util/h/RtThreadAnnotations.h"
#include "util/h/RtUtilClasses.h"

// The locks of the framework: thin wrappers over POSIX mutexes that report failures as result
// codes. Any thread may use them; nesting orders are stated where two are nested.
class RT_CAPABILITY("mutex") CRtMutexBase {
public:
    RtResult Lock() RT_ACQUIRE();
    RtResult UnLock() RT_RELEASE();
    RtResult TryLock();
    pthread_mutex_t& GetMutexType() { return m_Lock; }

protected:
    CRtMutexBase() {}
    ~CRtMutexBase();

    pthread_mutex_t m_Lock;

private:
    CRtMutexBase(const CRtMutexBase&) = delete;
    CRtMutexBase& operator=(const CRtMutexBase&) = delete;
};

// Not recursive; spins briefly before sleeping where the platform offers that.
class CRtMutexThread : public CRtMutexBase {
public:
    CRtMutexThread();
};

// The owning thread may lock again; each lock needs its own unlock.
class CRtMutexThreadRecursive : public CRtMutexBase {
public:
    CRtMutexThreadRecursive();
};

// The lock policy of objects confined to one thread: no lock at all.
class RT_CAPABILITY("mutex") CRtMutexNullSingleThread {
public:
    RtResult Lock() RT_ACQUIRE() {
        m_Est.EnsureSingleThread();
        return RT_OK;
    }
    RtResult UnLock() RT_RELEASE() {
        m_Est.EnsureSingleThread();
        return RT_OK;
    }

private:
    CRtEnsureSingleThread m_Est;
};

// Holds the mutex for its scope; a lock that failed is never unlocked.
template <class MutexType>
class RT_SCOPED_CAPABILITY CRtMutexGuardT {
public:
    explicit CRtMutexGuardT(MutexType& aMutex) RT_ACQUIRE(aMutex) RT_NO_THREAD_SAFETY_ANALYSIS
        : m_Mutex(aMutex), m_bLocked(false) {
        Lock();
    }
    ~CRtMutexGuardT() RT_RELEASE() RT_NO_THREAD_SAFETY_ANALYSIS { UnLock(); }

    // The analysis takes the scope for the lock; the flag tells whether it really holds.
    RtResult Lock() RT_ACQUIRE() RT_NO_THREAD_SAFETY_ANALYSIS {
        RtResult rv = m_Mutex.Lock();
        m_bLocked = RT_SUCCEEDED(rv);
        return rv;
    }

    RtResult UnLock() RT_RELEASE() RT_NO_THREAD_SAFETY_ANALYSIS {
        if (!m_bLocked) return RT_OK;
        m_bLocked = false;
        return m_Mutex.UnLock();
    }

private:
    MutexType& m_Mutex;
    bool m_bLocked;

    CRtMutexGuardT(const CRtMutexGuardT&) = delete;
    CRtMutexGuardT& operator=(const CRtMutexGuardT&) = delete;
};

#endif

#ifndef RT_MUTEX_H
#define RT_MUTEX_H

#include <pthread.h>

#include "util/h/RtDefines.h"
#include "util/h/RtUtilClasses.h"

// The locks of the framework: thin wrappers over POSIX mutexes that report failures as result
// codes. Any thread may use them; nesting orders are stated where two are nested.
class CRtMutexBase {
public:
    RtResult Lock();
    RtResult UnLock();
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
class CRtMutexNullSingleThread {
public:
    RtResult Lock() {
        m_Est.EnsureSingleThread();
        return RT_OK;
    }
    RtResult UnLock() {
        m_Est.EnsureSingleThread();
        return RT_OK;
    }

private:
    CRtEnsureSingleThread m_Est;
};

// Holds the mutex for its scope; a lock that failed is never unlocked.
template <class MutexType>
class CRtMutexGuardT {
public:
    explicit CRtMutexGuardT(MutexType& aMutex) : m_Mutex(aMutex), m_bLocked(false) { Lock(); }
    ~CRtMutexGuardT() { UnLock(); }

    RtResult Lock() {
        RtResult rv = m_Mutex.Lock();
        m_bLocked = RT_SUCCEEDED(rv);
        return rv;
    }

    RtResult UnLock() {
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

/*
 * Wraps a pthread mutex in a base class that locks, unlocks and destroys it, while two derived
 * constructors choose its kind. Constructors return nothing, so a failed initialisation shows only
 * in the log.
 */
#include "util/h/RtMutex.h"

#include "util/h/RtDebug.h"

namespace {

// The logger itself locks a mutex of this module; a failure logged while a failure is being
// logged on the same thread would recurse without end, so the inner one is dropped.
thread_local bool t_bLoggingFailure = false;

void LogMutexFailure(const char* aWhat, int aErr) {
    // The flag is per thread, so a failure on another thread is still logged meanwhile.
    if (t_bLoggingFailure) return;
    t_bLoggingFailure = true;
    RT_ERROR_TRACE(aWhat << aErr);
    t_bLoggingFailure = false;
}

int InitMutex(pthread_mutex_t& aLock, int aKind) {
    pthread_mutexattr_t attr;
    int err = pthread_mutexattr_init(&attr);
    if (err) return err;
    err = pthread_mutexattr_settype(&attr, aKind);
    if (!err) err = pthread_mutex_init(&aLock, &attr);
    // The mutex does not depend on the attribute object once initialised, so it is released on
    // success and failure alike.
    pthread_mutexattr_destroy(&attr);
    return err;
}

// The adaptive kind spins briefly before it sleeps. With either kind a thread must not lock again
// what it already holds.
int PlainMutexKind() {
#ifdef PTHREAD_ADAPTIVE_MUTEX_INITIALIZER_NP
    return PTHREAD_MUTEX_ADAPTIVE_NP;
#else
    return PTHREAD_MUTEX_DEFAULT;
#endif
}

}  // namespace

CRtMutexBase::~CRtMutexBase() {
    int err = pthread_mutex_destroy(&m_Lock);
    if (err)
        LogMutexFailure("CRtMutexBase::~CRtMutexBase, pthread_mutex_destroy() failed! err=", err);
}

RtResult CRtMutexBase::Lock() {
    return pthread_mutex_lock(&m_Lock) == 0 ? RT_OK : RT_ERROR_FAILURE;
}

RtResult CRtMutexBase::UnLock() {
    int err = pthread_mutex_unlock(&m_Lock);
    if (err == 0) return RT_OK;
    LogMutexFailure("CRtMutexBase::UnLock, pthread_mutex_unlock() failed! err=", err);
    return RT_ERROR_FAILURE;
}

RtResult CRtMutexBase::TryLock() {
    // A mutex held elsewhere and a real error give the same result.
    return pthread_mutex_trylock(&m_Lock) == 0 ? RT_OK : RT_ERROR_FAILURE;
}

CRtMutexThread::CRtMutexThread() {
    int err = InitMutex(m_Lock, PlainMutexKind());
    if (err)
        LogMutexFailure("CRtMutexThread::CRtMutexThread, pthread_mutex_init() failed! err=", err);
}

CRtMutexThreadRecursive::CRtMutexThreadRecursive() {
    // The owner may lock again, and must unlock as many times as it locked.
    int err = InitMutex(m_Lock, PTHREAD_MUTEX_RECURSIVE);
    if (err) {
        LogMutexFailure(
            "CRtMutexThreadRecursive::CRtMutexThreadRecursive, pthread_mutex_init() failed! err=",
            err);
    }
}

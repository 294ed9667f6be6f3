#ifndef CAUTO_LOCK_H
#define CAUTO_LOCK_H

#include "conference/VoiceEngineWrapper/CCritSec.h"

// Holds a CCritSec for the length of a scope.
class RT_SCOPED_CAPABILITY CAutoLock {
public:
    explicit CAutoLock(CCritSec& lock) RT_ACQUIRE(lock) : m_lock(lock) { m_lock.Lock(); }
    ~CAutoLock() RT_RELEASE() { m_lock.Unlock(); }

private:
    CCritSec& m_lock;

    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;
};

#endif

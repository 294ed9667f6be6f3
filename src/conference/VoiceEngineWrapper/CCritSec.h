#ifndef CCRIT_SEC_H
#define CCRIT_SEC_H

#include <pthread.h>

#include "util/h/RtThreadAnnotations.h"

// A recursive mutex: the owning thread may lock again, each lock with its own unlock.
class RT_CAPABILITY("mutex") CCritSec {
public:
    CCritSec();
    ~CCritSec();
    void Lock() RT_ACQUIRE();
    void Unlock() RT_RELEASE();

private:
    pthread_mutex_t m_mutex;

    CCritSec(const CCritSec&) = delete;
    CCritSec& operator=(const CCritSec&) = delete;
};

#endif

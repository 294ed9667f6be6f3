#ifndef RT_OWNER_THREAD_H
#define RT_OWNER_THREAD_H

#include <pthread.h>

#include "util/h/RtDebug.h"

// Debug builds check that a thread-bound object is called on its owner thread, through the
// assertion convention (logged, not fatal); release builds check nothing.
#ifdef NDEBUG
#define RT_ASSERTE_OWNER_THREAD(aOwnerId) \
    do {                                  \
        (void)sizeof(aOwnerId);           \
    } while (0)
#else
#define RT_ASSERTE_OWNER_THREAD(aOwnerId) RT_ASSERTE(pthread_equal((aOwnerId), pthread_self()))
#endif

#endif

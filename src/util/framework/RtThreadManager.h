#ifndef RT_THREAD_MANAGER_H
#define RT_THREAD_MANAGER_H

#include "RtMutex.h"

class IRtTimerQueue;

// The process-wide thread registry. For now it only hands out the two process-wide mutexes and
// the timer queue of the calling thread.
class CRtThreadManager {
public:
    // Guards singleton creation and the exit clean-up list.
    static CRtMutexThreadRecursive* GetSingletonMutex();
    // Shared by every thread-safe reference count.
    static CRtMutexThread* GetReferenceControlMutex();

    // The timer queue of the calling thread; null when the thread has none.
    static IRtTimerQueue* GetCurrentThreadTimerQueue();
    // Called by a thread that owns a timer queue, on that thread; null when the queue goes away.
    static void SetCurrentThreadTimerQueue(IRtTimerQueue* aQueue);
};

#endif

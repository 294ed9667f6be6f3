/*
 * Forwards free-function calls to the thread manager or to a given thread; a null thread yields a
 * null event queue.
 */
#include "util/h/RtThreadGround.h"

#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"

CRtMutexThreadRecursive* RtGetSingletonMutex() { return CRtThreadManager::GetSingletonMutex(); }

IRtTimerQueue* RtGetCurrentThreadTimerQueue() {
    return CRtThreadManager::GetCurrentThreadTimerQueue();
}

IRtEventQueue* RtGetThreadEventQueue(CRtThread* aThread) {
    return aThread ? aThread->GetEventQueue() : nullptr;
}

#include "util/h/RtThreadGround.h"

#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"

CRtMutexThreadRecursive* RtGetSingletonMutex() { return CRtThreadManager::GetSingletonMutex(); }

CRtMutexThread* RtGetReferenceControlMutex() {
    return CRtThreadManager::GetReferenceControlMutex();
}

IRtTimerQueue* RtGetCurrentThreadTimerQueue() {
    return CRtThreadManager::GetCurrentThreadTimerQueue();
}

IRtEventQueue* RtGetThreadEventQueue(CRtThread* aThread) {
    return aThread ? aThread->GetEventQueue() : nullptr;
}

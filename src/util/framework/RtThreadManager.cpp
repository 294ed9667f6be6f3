#include "RtThreadManager.h"

namespace {
thread_local IRtTimerQueue* t_pTimerQueue = nullptr;
}

// The two mutexes are never destroyed: reference counts and singletons are still released by
// exit handlers and static destructors that run in no fixed order.
CRtMutexThreadRecursive* CRtThreadManager::GetSingletonMutex() {
    static CRtMutexThreadRecursive* s_pMutex = new CRtMutexThreadRecursive;
    return s_pMutex;
}

CRtMutexThread* CRtThreadManager::GetReferenceControlMutex() {
    static CRtMutexThread* s_pMutex = new CRtMutexThread;
    return s_pMutex;
}

IRtTimerQueue* CRtThreadManager::GetCurrentThreadTimerQueue() { return t_pTimerQueue; }

void CRtThreadManager::SetCurrentThreadTimerQueue(IRtTimerQueue* aQueue) { t_pTimerQueue = aQueue; }

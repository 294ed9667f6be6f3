/*
 * Decides whether a call is already on the main thread and, if not, passes it to that thread's
 * event queue. A facade asks IsOnMainThread first and uses Switch2MainThread only on false, so the
 * bound call takes the direct path when it runs.
 */
#include "conference/IOSAdapter/CAdapterBase.h"

#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"
#include "util/h/RtThreadInterface.h"

CAdapterBase::CAdapterBase(CRtThread* aMainThread)
    : m_pMainThread(aMainThread),
      m_mainThreadId(aMainThread ? aMainThread->GetThreadId() : pthread_t()),
      m_bHasMainThreadId(aMainThread != nullptr) {}

bool CAdapterBase::IsOnMainThread() const {
    // The flag is needed because pthread_t has no portable value meaning "no thread".
    return m_bHasMainThreadId && CRtThreadManager::IsEqualCurrentThread(m_mainThreadId);
}

int CAdapterBase::Switch2MainThread(Function::Functor* aCall, int aAsync) {
    if (!m_pMainThread) {
        RT_INFO_TRACE("CAdapterBase::Switch2MainThread,SelfID:" << m_mainThreadId);
        RT_ERROR_TRACE("CAdapterBase::Switch2MainThread MainThread IS NULL");
        // The call belongs to this method once passed in, so each early exit must destroy it.
        if (aCall) aCall->OnDestorySelf();
        return -1;
    }
    IRtEventQueue* queue = m_pMainThread->GetEventQueue();
    RT_INFO_TRACE("CAdapterBase::Switch2MainThread,SelfID:"
                  << m_mainThreadId << " MainThreadID:" << m_pMainThread->GetThreadId()
                  << " async:" << aAsync << " Queue:" << static_cast<const void*>(queue));
    if (!queue) {
        RT_ERROR_TRACE("CAdapterBase::Switch2MainThread, the main thread has no event queue");
        if (aCall) aCall->OnDestorySelf();
        return -1;
    }
    if (aAsync) return queue->PostEvent(aCall, IRtEventQueue::EPRIORITY_NORMAL);
    return queue->SendEvent(aCall);
}

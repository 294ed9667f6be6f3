/*
 * Turns a stop request into an event on the network thread that stops the main thread. Launch
 * finds the network thread's queue and posts the static object there; OnEventFire then looks up
 * the main thread and calls its Stop.
 */
#include "util/framework/RtSignalStop.h"

#include "util/framework/RtThread.h"

CRtSignalStop CRtSignalStop::s_rtSignalStopSingleton;

CRtSignalStop* CRtSignalStop::Instance() { return &s_rtSignalStopSingleton; }

RtResult CRtSignalStop::Launch(int) {
    if (m_pNetworkThread.load()) return RT_OK;
    CRtThreadManager* pManager = CRtThreadManager::Instance();
    CRtThread* pNetwork = pManager ? pManager->GetThread(CRtThreadManager::TT_NETWORK) : nullptr;
    if (!pNetwork) return RT_ERROR_FAILURE;
    IRtEventQueue* pQueue = pNetwork->GetEventQueue();
    if (!pQueue) return RT_ERROR_FAILURE;
    // The one static event may be queued once only.
    CRtThread* pNone = nullptr;
    // Of several racing callers, one swaps null for pNetwork and posts. The lookups come first, so
    // a failed one leaves a later Launch possible.
    if (!m_pNetworkThread.compare_exchange_strong(pNone, pNetwork)) return RT_OK;
    return pQueue->PostEvent(this, IRtEventQueue::EPRIORITY_NORMAL);
}

RtResult CRtSignalStop::OnEventFire() {
    CRtThreadManager* pManager = CRtThreadManager::Instance();
    CRtThread* pMain = pManager ? pManager->GetThread(CRtThreadManager::TT_MAIN) : nullptr;
    if (!pMain) return RT_ERROR_NULL_POINTER;
    return pMain->Stop(nullptr);
}

/*
 * Hands out attempt numbers and lets an event through only while its number is the one open. Each
 * method holds the same lock from start to end, so making and posting an event cannot interleave
 * with closing.
 */
#include "util/network/RtUserThreadGate.h"

#include "util/framework/RtThread.h"
#include "util/h/RtThreadInterface.h"

CRtUserThreadGate::CRtUserThreadGate(CRtThread* aUserThread)
    : m_pUserThread(aUserThread), m_nOpen(0), m_nLast(0), m_bEnded(false) {}

unsigned CRtUserThreadGate::Open() {
    CRtMutexGuardT<CRtMutexThreadRecursive> guard(m_Mutex);
    if (m_bEnded) return 0;
    // Skips 0 when the counter wraps, because 0 in m_nOpen means closed: after 4294967295 comes 1.
    if (++m_nLast == 0) ++m_nLast;
    m_nOpen = m_nLast;
    return m_nOpen;
}

void CRtUserThreadGate::Close() {
    CRtMutexGuardT<CRtMutexThreadRecursive> guard(m_Mutex);
    m_nOpen = 0;
}

bool CRtUserThreadGate::CloseForGood(const std::function<bool()>& aUnreferenced) {
    CRtMutexGuardT<CRtMutexThreadRecursive> guard(m_Mutex);
    m_nOpen = 0;
    // The callback runs under the lock, so no Post() can make an event between its answer and
    // m_bEnded being set.
    if (m_bEnded || !aUnreferenced()) return false;
    m_bEnded = true;
    return true;
}

RtResult CRtUserThreadGate::Post(unsigned aAttempt, const std::function<IRtEvent*()>& aMake) {
    CRtMutexGuardT<CRtMutexThreadRecursive> guard(m_Mutex);
    if (m_nOpen == 0 || m_nOpen != aAttempt) return RT_ERROR_NOT_INITIALIZED;
    IRtEventQueue* queue = m_pUserThread ? m_pUserThread->GetEventQueue() : nullptr;
    IRtEvent* event = aMake();
    if (!event) return RT_OK;
    if (!queue) {
        event->OnDestorySelf();
        return RT_ERROR_NULL_POINTER;
    }
    // A refusing queue destroys the event here, under the lock; the lock is recursive for the
    // proxy's last release that this may bring.
    return queue->PostEvent(event, IRtEventQueue::EPRIORITY_NORMAL);
}

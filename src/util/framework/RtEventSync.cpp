/*
 * Runs a sent event on the owner thread and passes its result to the sender waiting in
 * WaitResultAndDeleteThis. The carrier normally goes through the queue twice: the first pass runs
 * the event and wakes the sender, the second deletes the carrier.
 */
#include "util/framework/RtEventSync.h"

#include "util/h/RtDebug.h"
#include "util/h/RtEventQueueBase.h"

CRtEventSync::CRtEventSync(IRtEvent* aEvent, CRtEventQueueBase* aQueue)
    : m_pEvent(aEvent),
      m_Result(RT_ERROR_NOT_AVAILABLE),
      m_pQueue(aQueue),
      m_bReleased(0),
      m_bDestroyedUnrun(0),
      m_bFired(0),
      m_SendEvent(0, 0, "CRtEventSync") {}

CRtEventSync::~CRtEventSync() {
    if (m_pEvent) m_pEvent->OnDestorySelf();
    if (!m_bReleased) m_SendEvent.Signal();
}

RtResult CRtEventSync::OnEventFire() {
    // On the second pass the event is already gone, so nothing runs.
    if (m_bReleased) return RT_OK;
    m_bFired = 1;
    m_Result = m_pEvent ? m_pEvent->OnEventFire() : RT_ERROR_NULL_POINTER;
    return m_Result;
}

void CRtEventSync::OnDestorySelf() {
    if (m_bReleased) {
        delete this;
        return;
    }
    m_bReleased = 1;
    if (m_pEvent) {
        m_pEvent->OnDestorySelf();
        m_pEvent = nullptr;
    }
    if (!m_bFired) m_bDestroyedUnrun = 1;
    // The sender is woken only once the owner thread is done with the carrier, so that a
    // sender whose re-post is refused may delete it at once.
    m_SendEvent.Signal();
}

RtResult CRtEventSync::WaitResultAndDeleteThis() {
    RtResult rv = m_SendEvent.Wait(nullptr);
    if (RT_FAILED(rv)) {
        RT_ERROR_TRACE("CRtEventSync::WaitResultAndDeleteThis, m_SendEvent.Wait() failed!");
        return rv;
    }
    // Copied before the re-post, after which the owner may delete the carrier. An unrun event
    // yields RT_ERROR_NOT_AVAILABLE.
    RtResult result = m_Result;
    if (m_bDestroyedUnrun) {
        delete this;
        return result;
    }
    // If this post is refused, the queue calls OnDestorySelf, which deletes the released carrier.
    m_pQueue->PostEvent(this, IRtEventQueue::EPRIORITY_NORMAL);
    return result;
}

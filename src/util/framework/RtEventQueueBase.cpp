/*
 * Holds what the event queues share: the pending list, its counter, the stop flag and the owner
 * thread's id. It takes no lock itself; derived queues wrap appending, popping and swapping in
 * theirs. Posted events wait in the list until the owner pops and processes them, while a send
 * runs inline on the owner or travels in a CRtEventSync that blocks the sender. A non-null event
 * handed in is ended through OnDestorySelf, whether it ran, was refused or was still pending at
 * destruction.
 */
#include "util/h/RtEventQueueBase.h"

#include "util/framework/RtEventSync.h"
#include "util/h/RtDebug.h"

CRtEventQueueBase::CRtEventQueueBase() : m_dwSize(0), m_Tid(pthread_self()), m_bStopped(0) {}

// Inside this destructor virtual calls reach the base SwapPendingEvents, which takes no lock, so
// no other thread may still use the queue.
CRtEventQueueBase::~CRtEventQueueBase() { DestoryPendingEvents(); }

RtResult CRtEventQueueBase::PostEvent(IRtEvent* aEvent, EPriority) {
    RT_ASSERTE_RETURN(aEvent, RT_ERROR_INVALID_ARG);
    if (IsStopped()) return RefusePost(aEvent);
    AppendEvent_l(aEvent);
    return RT_OK;
}

RtResult CRtEventQueueBase::SendEvent(IRtEvent* aEvent) {
    RT_ASSERTE_RETURN(aEvent, RT_ERROR_INVALID_ARG);
    if (IsStopped()) {
        RT_ERROR_TRACE("CRtEventQueueBase::SendEvent, has been stopped.");
        aEvent->OnDestorySelf();
        return RT_ERROR_NOT_INITIALIZED;
    }
    // The owner runs its own sends inline, so a send to oneself cannot deadlock.
    if (IsOwnerThread()) {
        // The result is saved first, as the event may no longer exist after OnDestorySelf.
        RtResult rv = aEvent->OnEventFire();
        aEvent->OnDestorySelf();
        return rv;
    }
    CRtEventSync* pSync = new CRtEventSync(aEvent, this);
    // Through the virtual post, so that the concrete queue's lock and wake-up apply. A refused
    // post has already ended the carrier's event.
    RtResult rv = PostEvent(pSync, EPRIORITY_NORMAL);
    if (RT_FAILED(rv)) {
        // The refusal marked the carrier as released but did not free it, so the sender does.
        delete pSync;
        return rv;
    }
    return pSync->WaitResultAndDeleteThis();
}

unsigned CRtEventQueueBase::GetPendingEventsCount() {
    return m_dwSize.load(std::memory_order_relaxed);
}

RtResult CRtEventQueueBase::PopPendingEvents(std::list<IRtEvent*>& aEvents, unsigned aMax,
                                             unsigned* aRemaining) {
    RT_ASSERTE(aEvents.empty());
    if (m_Events.empty()) return RT_ERROR_NOT_FOUND;
    // The counter must match the list length, or the advance below could run past the end. With 5
    // pending and aMax 3, the oldest 3 move out and 2 remain.
    if (m_dwSize > aMax) {
        auto last = m_Events.begin();
        std::advance(last, aMax);
        aEvents.splice(aEvents.end(), m_Events, m_Events.begin(), last);
        m_dwSize -= aMax;
    } else {
        aEvents.swap(m_Events);
        m_dwSize = 0;
    }
    if (aRemaining) *aRemaining = m_dwSize;
    return RT_OK;
}

RtResult CRtEventQueueBase::PopOnePendingEvent(IRtEvent*& aEvent, unsigned* aRemaining) {
    if (m_Events.empty()) return RT_ERROR_NOT_FOUND;
    aEvent = m_Events.front();
    m_Events.pop_front();
    --m_dwSize;
    if (aRemaining) *aRemaining = m_dwSize;
    return RT_OK;
}

RtResult CRtEventQueueBase::ProcessEvents(const std::list<IRtEvent*>& aEvents) {
    // The list keeps its now spent pointers; the caller must empty it before popping into it
    // again.
    for (IRtEvent* pEvent : aEvents) ProcessOneEvent(pEvent);
    return RT_OK;
}

RtResult CRtEventQueueBase::ProcessOneEvent(IRtEvent* aEvent) {
    RT_ASSERTE_RETURN(aEvent, RT_ERROR_INVALID_ARG);
    // The return value is dropped here; for a send, the carrier has stored it for the waiting
    // sender.
    aEvent->OnEventFire();
    aEvent->OnDestorySelf();
    return RT_OK;
}

void CRtEventQueueBase::DestoryPendingEvents() {
    RT_INFO_TRACE_THIS("CRtEventQueueBase::DestoryPendingEvents");
    std::list<IRtEvent*> events;
    // Events are taken out first and ended afterwards, so their clean-up code does not run under a
    // derived queue's lock.
    SwapPendingEvents(events);
    for (IRtEvent* pEvent : events) pEvent->OnDestorySelf();
}

void CRtEventQueueBase::Reset2CurrentThreadId() {
    // The constructing thread is the first owner. A different thread that runs the loop must call
    // this, or a send to itself would block forever.
    m_Tid.store(pthread_self(), std::memory_order_release);
}

// Sets the flag and no more: events already queued stay there until they are processed or
// destroyed.
void CRtEventQueueBase::Stop() { m_bStopped.store(1, std::memory_order_release); }

bool CRtEventQueueBase::IsOwnerThread() const {
    return pthread_equal(m_Tid.load(std::memory_order_acquire), pthread_self()) != 0;
}

// The caller holds the lock of the concrete queue, if it has one.
void CRtEventQueueBase::AppendEvent_l(IRtEvent* aEvent) {
    m_Events.push_back(aEvent);
    ++m_dwSize;
}

RtResult CRtEventQueueBase::RefusePost(IRtEvent* aEvent) {
    RT_ERROR_TRACE("CRtEventQueueBase::PostEvent, has been stopped.");
    aEvent->OnDestorySelf();
    return RT_ERROR_NOT_INITIALIZED;
}

void CRtEventQueueBase::SwapPendingEvents(std::list<IRtEvent*>& aEvents) {
    aEvents.swap(m_Events);
    m_dwSize = 0;
}

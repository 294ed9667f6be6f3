/*
 * Guards the shared event list with a mutex and does not block for events, so waking the consumer
 * is left to the caller.
 */
#include "util/h/RtEventQueueUsingMutex.h"

#include "util/h/RtDebug.h"

RtResult CRtEventQueueUsingMutex::PostEvent(IRtEvent* aEvent, EPriority aPriority) {
    return PostEventWithOldSize(aEvent, aPriority, nullptr);
}

RtResult CRtEventQueueUsingMutex::PostEventWithOldSize(IRtEvent* aEvent, EPriority,
                                                       unsigned* aOldSize) {
    RT_ASSERTE_RETURN(aEvent, RT_ERROR_INVALID_ARG);
    {
        CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
        if (!IsStopped()) {
            // Read under the same lock as the append, so an old size of 0 reliably means this
            // event made the queue non-empty.
            if (aOldSize) *aOldSize = GetPendingEventsCount();
            AppendEvent_l(aEvent);
            return RT_OK;
        }
    }
    // Reached after the guard's scope ends, so the event's clean-up runs unlocked.
    return RefusePost(aEvent);
}

RtResult CRtEventQueueUsingMutex::PopPendingEventsWithoutWait(std::list<IRtEvent*>& aEvents,
                                                              unsigned aMax, unsigned* aRemaining) {
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    return PopPendingEvents(aEvents, aMax, aRemaining);
}

void CRtEventQueueUsingMutex::SwapPendingEvents(std::list<IRtEvent*>& aEvents) {
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    CRtEventQueueBase::SwapPendingEvents(aEvents);
}

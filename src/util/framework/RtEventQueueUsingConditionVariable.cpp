/*
 * Lets the consuming thread sleep until an event arrives. Posting appends under the mutex and
 * signals the condition; popping checks, waits and takes events under that same mutex, so a post
 * cannot slip in unnoticed between the check and the wait.
 */
#include "util/h/RtEventQueueUsingConditionVariable.h"

#include "util/h/RtDebug.h"
#include "util/h/RtTimeValue.h"

CRtEventQueueUsingConditionVariable::CRtEventQueueUsingConditionVariable() : m_Condition(m_Mutex) {}

RtResult CRtEventQueueUsingConditionVariable::PostEvent(IRtEvent* aEvent, EPriority) {
    RT_ASSERTE_RETURN(aEvent, RT_ERROR_INVALID_ARG);
    {
        CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
        if (IsStopped()) {
            // Unlocked first, because ending the event runs its own code, which might use this
            // queue.
            guard.UnLock();
            return RefusePost(aEvent);
        }
        AppendEvent_l(aEvent);
    }
    // Signalled after the lock is released, so the woken thread need not wait for the poster.
    m_Condition.Signal();
    return RT_OK;
}

RtResult CRtEventQueueUsingConditionVariable::PopOrWaitPendingEvents(std::list<IRtEvent*>& aEvents,
                                                                     CRtTimeValue* aTimeout,
                                                                     unsigned aMax) {
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    if (GetPendingEventsCount() == 0) {
        // One wait per pass: a spurious or empty wake-up only leads to the next pass.
        RtResult rv = m_Condition.Wait(aTimeout);
        if (RT_FAILED(rv) && rv != RT_ERROR_TIMEOUT) {
            RT_ERROR_TRACE(
                "CRtEventQueueUsingConditionVariable::PopOrWaitPendingEvents,m_Events is not "
                "empty. nSize="
                << GetPendingEventsCount() << " rv=" << rv);
        }
    }
    // If the wait timed out with nothing posted, this returns RT_ERROR_NOT_FOUND rather than
    // RT_ERROR_TIMEOUT.
    return PopPendingEvents(aEvents, aMax);
}

void CRtEventQueueUsingConditionVariable::SwapPendingEvents(std::list<IRtEvent*>& aEvents) {
    CRtMutexGuardT<CRtMutexThread> guard(m_Mutex);
    CRtEventQueueBase::SwapPendingEvents(aEvents);
}

#ifndef RT_EVENT_QUEUE_USING_CONDITION_VARIABLE_H
#define RT_EVENT_QUEUE_USING_CONDITION_VARIABLE_H

#include "util/h/RtConditionVariable.h"
#include "util/h/RtEventQueueBase.h"
#include "util/h/RtMutex.h"

class CRtTimeValue;

// The queue a task thread sleeps on: posts append under the mutex and wake the owner, which
// waits on the condition variable until an event arrives or its next timer is due.
class CRtEventQueueUsingConditionVariable : public CRtEventQueueBase {
public:
    CRtEventQueueUsingConditionVariable();

    RtResult PostEvent(IRtEvent* aEvent, EPriority aPriority = EPRIORITY_NORMAL) override
        RT_EXCLUDES(m_Mutex);
    // Waits once (without limit when aTimeout is null) if nothing is pending, then takes up to
    // aMax events; RT_ERROR_NOT_FOUND when none came.
    RtResult PopOrWaitPendingEvents(std::list<IRtEvent*>& aEvents, CRtTimeValue* aTimeout,
                                    unsigned aMax) RT_EXCLUDES(m_Mutex);

protected:
    void SwapPendingEvents(std::list<IRtEvent*>& aEvents) override RT_EXCLUDES(m_Mutex);

private:
    // Guards the base's pending list. The list carries no mark, as the base is also a queue
    // of its own, used by one thread without a lock.
    CRtMutexThread m_Mutex;
    CRtConditionVariableThread m_Condition;
};

#endif

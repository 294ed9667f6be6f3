#ifndef RT_EVENT_QUEUE_USING_MUTEX_H
#define RT_EVENT_QUEUE_USING_MUTEX_H

#include "util/h/RtEventQueueBase.h"
#include "util/h/RtMutex.h"

// An event queue whose posts and pops are serialised by its own mutex; the owner thread takes
// events without waiting (the network thread's reactor wakes itself by other means).
class CRtEventQueueUsingMutex : public CRtEventQueueBase {
public:
    RtResult PostEvent(IRtEvent* aEvent, EPriority aPriority = EPRIORITY_NORMAL) override
        RT_EXCLUDES(m_Mutex);
    // Stores the pending count as it was before the post in *aOldSize, so that the caller
    // can wake the owner only when the queue was empty.
    RtResult PostEventWithOldSize(IRtEvent* aEvent, EPriority aPriority, unsigned* aOldSize)
        RT_EXCLUDES(m_Mutex);
    RtResult PopPendingEventsWithoutWait(std::list<IRtEvent*>& aEvents, unsigned aMax,
                                         unsigned* aRemaining = nullptr) RT_EXCLUDES(m_Mutex);

protected:
    void SwapPendingEvents(std::list<IRtEvent*>& aEvents) override RT_EXCLUDES(m_Mutex);

private:
    // Guards the base's pending list. The list carries no mark, as the base is also a queue
    // of its own, used by one thread without a lock.
    CRtMutexThread m_Mutex;
};

#endif

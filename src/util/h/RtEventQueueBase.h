#ifndef RT_EVENT_QUEUE_BASE_H
#define RT_EVENT_QUEUE_BASE_H

#include <pthread.h>

#include <atomic>
#include <list>

#include "util/h/RtThreadInterface.h"

// The pending list of a thread's events and the post and send rules shared by every queue.
// Takes no lock itself: the concrete queues guard posting and popping. Only the owner thread
// pops and runs events; the owner id and the stopped flag are read by any thread.
class CRtEventQueueBase : public IRtEventQueue {
public:
    CRtEventQueueBase();
    ~CRtEventQueueBase() override;

    RtResult PostEvent(IRtEvent* aEvent, EPriority aPriority = EPRIORITY_NORMAL) override;
    RtResult SendEvent(IRtEvent* aEvent) override;
    unsigned GetPendingEventsCount() override;

    // Moves up to aMax of the oldest events into aEvents, which must be empty.
    RtResult PopPendingEvents(std::list<IRtEvent*>& aEvents, unsigned aMax,
                              unsigned* aRemaining = nullptr);
    RtResult PopOnePendingEvent(IRtEvent*& aEvent, unsigned* aRemaining = nullptr);
    RtResult ProcessEvents(const std::list<IRtEvent*>& aEvents);
    RtResult ProcessOneEvent(IRtEvent* aEvent);
    // Ends every pending event without running it.
    void DestoryPendingEvents();

    void Reset2CurrentThreadId();
    void Stop();
    bool IsStopped() const { return m_bStopped.load(std::memory_order_acquire) != 0; }
    bool IsOwnerThread() const;

protected:
    // Appends an accepted event; the caller holds the concrete queue's lock.
    void AppendEvent_l(IRtEvent* aEvent);
    // Destroys an event that a stopped queue refuses; called without any queue lock held, so
    // that the event's destruction may post again.
    static RtResult RefusePost(IRtEvent* aEvent);
    // Takes the whole pending list out; concrete queues wrap it in their lock.
    virtual void SwapPendingEvents(std::list<IRtEvent*>& aEvents);

private:
    std::list<IRtEvent*> m_Events;
    std::atomic<unsigned> m_dwSize;
    std::atomic<pthread_t> m_Tid;
    std::atomic<unsigned> m_bStopped;
};

#endif

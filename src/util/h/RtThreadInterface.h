#ifndef RT_THREAD_INTERFACE_H
#define RT_THREAD_INTERFACE_H

#include "util/h/RtDefines.h"

// A unit of work handed to a thread's queue. From the moment a queue accepts it, the queue
// side owns it and ends it with exactly one OnDestorySelf(), whether it ran or not.
class IRtEvent {
public:
    virtual RtResult OnEventFire() = 0;
    virtual void OnDestorySelf() { delete this; }
    virtual ~IRtEvent() {}
};

// A thread's queue of events. Any thread may post or send; only the owner thread runs them,
// strictly in posting order (the priority is carried for callers but never reorders).
class IRtEventQueue {
public:
    enum EPriority {
        EPRIORITY_HIGH = 0,
        EPRIORITY_NORMAL = 1,
        EPRIORITY_LOW = 2,
    };

    // Returns at once; a refused event has been destroyed before the call returns.
    virtual RtResult PostEvent(IRtEvent* aEvent, EPriority aPriority = EPRIORITY_NORMAL) = 0;
    // Runs the event on the owner thread and returns its result; blocks the caller without
    // time limit when it is not the owner thread.
    virtual RtResult SendEvent(IRtEvent* aEvent) = 0;
    virtual unsigned GetPendingEventsCount() = 0;
    virtual ~IRtEventQueue() {}
};

#endif

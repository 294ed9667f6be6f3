#ifndef RT_TIMER_QUEUE_BASE_H
#define RT_TIMER_QUEUE_BASE_H

#include "RtDefines.h"
#include "RtTimeValue.h"

// Called on the timer queue's thread when a scheduled timer expires.
class IRtTimerHandler {
public:
    // aCurTime is the time of the expiry check, aArg the argument given when scheduling.
    virtual void OnTimeout(const CRtTimeValue& aCurTime, void* aArg) = 0;
    virtual ~IRtTimerHandler() {}
};

// A thread's timers, identified by their handler. Used only on its owner thread.
class IRtTimerQueue {
public:
    // A count of 0 means without end.
    virtual RtResult ScheduleTimer(IRtTimerHandler* aEh, void* aArg, const CRtTimeValue& aInterval,
                                   unsigned aCount) = 0;
    virtual RtResult CancelTimer(IRtTimerHandler* aEh) = 0;
    virtual ~IRtTimerQueue() {}
};

#endif

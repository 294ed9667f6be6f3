#ifndef RT_TIMER_QUEUE_BASE_H
#define RT_TIMER_QUEUE_BASE_H

#include "util/h/RtDefines.h"
#include "util/h/RtTimeValue.h"

class IRtObserver;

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

// The scheduling and expiry rules of a timer queue over a storage that subclasses provide.
// Lives on one thread: scheduling, cancelling and the expiry check all run there, without lock,
// and handlers are called there from CheckExpire().
class CRtTimerQueueBase : public IRtTimerQueue {
public:
    // One scheduled timer; a queue holds at most one node per handler.
    struct CNode {
        IRtTimerHandler* m_pEh;
        void* m_pArg;
        CRtTimeValue m_tvExpired;
        CRtTimeValue m_tvInterval;
        unsigned m_dwCount;  // firings left; kCountWithoutEnd never runs out
    };
    static constexpr unsigned kCountWithoutEnd = 0xFFFFFFFFu;

    explicit CRtTimerQueueBase(IRtObserver* aObserver);

    // RT_OK for a new timer, RT_ERROR_FOUND when it replaced the handler's earlier one.
    RtResult ScheduleTimer(IRtTimerHandler* aEh, void* aArg, const CRtTimeValue& aInterval,
                           unsigned aCount) override;
    // RT_OK, or RT_ERROR_NOT_FOUND when the handler has no timer.
    RtResult CancelTimer(IRtTimerHandler* aEh) override;

    // Fires every due timer and returns how many fired; *aRemainTime gets the time until the
    // next expiry, or s_tvMax when no timer is left.
    int CheckExpire(CRtTimeValue* aRemainTime = nullptr);
    CRtTimeValue GetEarliestTime() const;

protected:
    // Storage, ordered by expiry time; among equal times the node put last comes first.
    // PushNode_l replaces the handler's node (1 when there was one, else 0).
    virtual int PushNode_l(const CNode& aNode) = 0;
    virtual int EraseNode_l(IRtTimerHandler* aEh) = 0;  // 0, or 1 when there is none
    virtual int RePushNode_l(const CNode& aNode) = 0;
    virtual int PopFirstNode_l(CNode& aNode) = 0;                      // 0, or -1 when empty
    virtual int GetEarliestTime_l(CRtTimeValue& aEarliest) const = 0;  // 0, or -1 when empty

private:
    void LogClockJumps(const CRtTimeValue& aNow) const;

    IRtObserver* m_pObserver;
    CRtTimeValue m_tvPrevCheck;
};

#endif

#ifndef RT_TIMER_WRAPPER_H
#define RT_TIMER_WRAPPER_H

#include "util/h/RtTimerQueueBase.h"

class CRtTimerWrapper;

// Receives the expiries of the CRtTimerWrapper objects it schedules; an owner of several
// wrappers tells them apart by the pointer.
class CRtTimerWrapperSink {
public:
    virtual void OnTimer(CRtTimerWrapper* aId) = 0;
    virtual ~CRtTimerWrapperSink() {}
};

// A timer bound, by its first Schedule(), to the timer queue of the scheduling thread for the
// rest of its life; every later Schedule() and Cancel() must come from that thread, and the sink
// is called there.
class CRtTimerWrapper : public IRtTimerHandler {
public:
    CRtTimerWrapper();
    ~CRtTimerWrapper() override;

    // A count of 1 fires once, n fires n times, 0 repeats until cancelled. RT_ERROR_NULL_POINTER
    // when the calling thread has no timer queue.
    RtResult Schedule(CRtTimerWrapperSink* aSink, const CRtTimeValue& aInterval,
                      unsigned aCount = 0);
    RtResult Cancel();
    bool IsScheduled() const { return m_bScheduled != 0; }

    void OnTimeout(const CRtTimeValue& aCurTime, void* aArg) override;

private:
    int m_bScheduled;
    IRtTimerQueue* m_pTimerQueue;
    unsigned m_dwCount;

    CRtTimerWrapper(const CRtTimerWrapper&) = delete;
    CRtTimerWrapper& operator=(const CRtTimerWrapper&) = delete;
};

#endif

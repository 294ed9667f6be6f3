#ifndef RT_NO_PROGRESS_TIMER_H
#define RT_NO_PROGRESS_TIMER_H

#include "util/h/RtTimeValue.h"
#include "util/h/RtTimerWrapper.h"

// What a connection does when its partly received frame or message got no byte for the
// no-progress time-out: it closes.
class IRtNoProgressSink {
public:
    virtual void OnNoProgress() = 0;

protected:
    virtual ~IRtNoProgressSink() {}
};

// Watches a partly received frame or message for progress: the time-out (RtPeerLimits) runs
// from its last byte, so that a peer that sends the start of something and then nothing cannot
// hold memory and a socket for ever, while a slow but steady sender is never cut. One timer
// per connection, rescheduled only when it fires, so that each read costs a clock read alone.
//
// Lives on its owner's thread; every call and callback happens there.
class CRtNoProgressTimer : public CRtTimerWrapperSink {
public:
    explicit CRtNoProgressTimer(IRtNoProgressSink* aOwner) : m_pOwner(aOwner) {}

    // Bytes of a partly received frame or message came: the wait starts again.
    void Progress();
    // Nothing partly received is held any more.
    void Stop() { m_Timer.Cancel(); }

    void OnTimer(CRtTimerWrapper* aId) override;

private:
    IRtNoProgressSink* const m_pOwner;  // not owned; owns this
    CRtTimerWrapper m_Timer;
    CRtTimeValue m_progressAt;
};

#endif

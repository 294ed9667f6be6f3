#ifndef CONF_THREAD_SWITCH_H
#define CONF_THREAD_SWITCH_H

#include "util/h/RtThreadInterface.h"

class CRtThread;

// Moves a bound call onto one thread: a value made for each use, so that callers on several
// threads share nothing.
class ConfThreadSwitch {
public:
    explicit ConfThreadSwitch(CRtThread* aThread) : m_pThread(aThread) {}

    // Whether the caller runs on the thread (false without one).
    bool IsOnThread() const;
    // Posts the event; the queue owns it from here, run or not. 0 once queued.
    RtResult Post(IRtEvent* aEvent) const;
    // Runs the event there and waits for it, after everything posted before it.
    RtResult Send(IRtEvent* aEvent) const;

private:
    CRtThread* m_pThread;  // the thread manager's; null when there is none
};

#endif

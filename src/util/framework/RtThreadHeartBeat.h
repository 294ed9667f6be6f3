#ifndef RT_THREAD_HEART_BEAT_H
#define RT_THREAD_HEART_BEAT_H

#include "util/framework/RtThread.h"
#include "util/h/RtEventQueueUsingMutex.h"

class CRtTimerQueueOrderedList;

// A thread object driven from outside: a host that runs its own loop calls OnThreadRun() on
// its thread to serve the library's timers and events there. Never started by the library.
class CRtThreadHeartBeat : public CRtThread {
public:
    CRtThreadHeartBeat();
    ~CRtThreadHeartBeat() override;

    RtResult Stop(CRtTimeValue* aTimeout = nullptr) override;
    void OnThreadInit() override;
    // One beat: the due timers, then every pending event; never waits.
    void OnThreadRun() override;
    IRtEventQueue* GetEventQueue() override;
    IRtTimerQueue* GetTimerQueue() override;

private:
    CRtEventQueueUsingMutex m_EventQueue;
    CRtTimerQueueOrderedList* m_pTimerQueue;
};

#endif

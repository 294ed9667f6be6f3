#ifndef RT_THREAD_TASK_WITH_EVENT_QUEUE_ONLY_H
#define RT_THREAD_TASK_WITH_EVENT_QUEUE_ONLY_H

#include "util/framework/RtThread.h"
#include "util/h/RtEventQueueUsingConditionVariable.h"
#include "util/h/RtUtilClasses.h"

class CRtTimerQueueBase;

// A thread without sockets that sleeps until events are posted and runs them. Any thread may
// post, send or Stop(); the loop, its stop flag and the running of events belong to the thread.
class CRtThreadTaskWithEventQueueOnly : public CRtThread, public CRtStopFlag {
public:
    RtResult Stop(CRtTimeValue* aTimeout = nullptr) override;
    void OnThreadInit() override;
    void OnThreadRun() override;
    IRtEventQueue* GetEventQueue() override;

protected:
    // Until stopped: check the timers (when there are any), wait for events or the next
    // timer, run at most aMaxPerPass events. Then the events left are destroyed unrun and the
    // timers due by then fire once more.
    void RunLoop(CRtTimerQueueBase* aTimerQueue, unsigned aMaxPerPass);

    CRtEventQueueUsingConditionVariable m_EventQueue;
};

#endif

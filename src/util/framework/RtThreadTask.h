#ifndef RT_THREAD_TASK_H
#define RT_THREAD_TASK_H

#include "util/framework/RtThreadTaskWithEventQueueOnly.h"

class CRtTimerQueueOrderedList;

// A task thread with a timer queue: the library's main thread and the user task threads with
// timers. Its timer queue is used on the thread only.
class CRtThreadTask : public CRtThreadTaskWithEventQueueOnly {
public:
    CRtThreadTask();
    ~CRtThreadTask() override;

    // Keeps the timer queue (and its timers) when run again after the thread was moved.
    void OnThreadInit() override;
    void OnThreadRun() override;
    IRtTimerQueue* GetTimerQueue() override;

private:
    CRtTimerQueueOrderedList* m_pTimerQueue;
};

#endif

#ifndef HTTP_TIMER_QUEUE_SCOPE_H
#define HTTP_TIMER_QUEUE_SCOPE_H

#include "util/framework/RtThreadManager.h"
#include "util/framework/RtTimerQueueOrderedList.h"

// Gives the test thread a timer queue for its scope, so that objects whose last release defers
// their deletion to a zero-delay timer are deleted when the queue is flushed, at the latest
// when the scope ends. Declare it before the objects it serves.
class HttpTimerQueueScope {
public:
    HttpTimerQueueScope() { CRtThreadManager::SetCurrentThreadTimerQueue(&m_queue); }
    ~HttpTimerQueueScope() {
        Flush();
        CRtThreadManager::SetCurrentThreadTimerQueue(nullptr);
    }
    int Flush() { return m_queue.CheckExpire(); }

private:
    CRtTimerQueueOrderedList m_queue;
};

#endif

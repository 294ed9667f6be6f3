#ifndef RT_EVENT_STOP_T_H
#define RT_EVENT_STOP_T_H

#include <new>

#include "util/h/RtThreadInterface.h"

// Ends a task thread's loop from inside it: the loop finishes the batch that holds this event
// and then sees the stop flag.
template <class TThread>
class CRtEventStopT : public IRtEvent {
public:
    explicit CRtEventStopT(TThread* aThread) : m_pThread(aThread) {}

    static RtResult PostStopEvent(TThread* aThread) {
        CRtEventStopT* pEvent = new (std::nothrow) CRtEventStopT(aThread);
        if (!pEvent) return RT_ERROR_OUT_OF_MEMORY;
        return aThread->GetEventQueue()->PostEvent(pEvent, IRtEventQueue::EPRIORITY_NORMAL);
    }

    RtResult OnEventFire() override {
        if (m_pThread) m_pThread->SetStopFlag();
        return RT_OK;
    }

private:
    TThread* m_pThread;
};

#endif

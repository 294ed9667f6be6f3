#include "util/framework/RtThreadTaskWithEventQueueOnly.h"

#include <limits.h>

#include "util/framework/RtEventStopT.h"
#include "util/h/RtDebug.h"
#include "util/h/RtTimeValue.h"
#include "util/h/RtTimerQueueBase.h"

RtResult CRtThreadTaskWithEventQueueOnly::Stop(CRtTimeValue*) {
    RT_INFO_TRACE_THIS("CRtThreadTaskWithEventQueueOnly::Stop");
    // The stop event goes in before the queue closes, so it is always queued.
    RtResult rv = CRtEventStopT<CRtThreadTaskWithEventQueueOnly>::PostStopEvent(this);
    m_EventQueue.Stop();
    SetStopped();
    return rv;
}

void CRtThreadTaskWithEventQueueOnly::OnThreadInit() {
    m_EventQueue.Reset2CurrentThreadId();
    m_Est.Reset2CurrentThreadId();
    SetStartFlag();
}

void CRtThreadTaskWithEventQueueOnly::OnThreadRun() {
    RT_INFO_TRACE("CRtThreadTaskWithEventQueueOnly::OnThreadRun, Begin.");
    RunLoop(nullptr, UINT_MAX);
    RT_INFO_TRACE("CRtThreadTaskWithEventQueueOnly::OnThreadRun, End.");
}

IRtEventQueue* CRtThreadTaskWithEventQueueOnly::GetEventQueue() { return &m_EventQueue; }

void CRtThreadTaskWithEventQueueOnly::RunLoop(CRtTimerQueueBase* aTimerQueue,
                                              unsigned aMaxPerPass) {
    while (!IsFlagStopped()) {
        CRtTimeValue wait = CRtTimeValue::s_tvMax;
        if (aTimerQueue) aTimerQueue->CheckExpire(&wait);
        std::list<IRtEvent*> batch;
        CRtTimeValue* pLimit = wait == CRtTimeValue::s_tvMax ? nullptr : &wait;
        if (m_EventQueue.PopOrWaitPendingEvents(batch, pLimit, aMaxPerPass) == RT_OK) {
            m_EventQueue.ProcessEvents(batch);
        }
    }
    m_EventQueue.DestoryPendingEvents();
    // Deletes deferred by the last batch are due now: run them rather than drop them, and their
    // objects, with the timer queue.
    if (aTimerQueue) aTimerQueue->CheckExpire();
}

/*
 * Serves timers and events one pass at a time, on a thread whose loop belongs to the host.
 * OnThreadInit has to run on that thread first, as it ties the event queue to the calling thread.
 */
#include "util/framework/RtThreadHeartBeat.h"

#include <limits.h>

#include "util/framework/RtTimerQueueOrderedList.h"

CRtThreadHeartBeat::CRtThreadHeartBeat() : m_pTimerQueue(nullptr) {}

CRtThreadHeartBeat::~CRtThreadHeartBeat() { delete m_pTimerQueue; }

RtResult CRtThreadHeartBeat::Stop(CRtTimeValue*) { return RT_OK; }

void CRtThreadHeartBeat::OnThreadInit() {
    // A repeated init keeps the existing queue and its timers.
    if (!m_pTimerQueue) m_pTimerQueue = new CRtTimerQueueOrderedList(nullptr);
    m_EventQueue.Reset2CurrentThreadId();
}

void CRtThreadHeartBeat::OnThreadRun() {
    if (m_pTimerQueue) m_pTimerQueue->CheckExpire(nullptr);
    std::list<IRtEvent*> events;
    if (m_EventQueue.PopPendingEventsWithoutWait(events, UINT_MAX) == RT_OK) {
        m_EventQueue.ProcessEvents(events);
    }
}

IRtEventQueue* CRtThreadHeartBeat::GetEventQueue() { return &m_EventQueue; }

IRtTimerQueue* CRtThreadHeartBeat::GetTimerQueue() { return m_pTimerQueue; }

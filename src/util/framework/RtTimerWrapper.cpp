/*
 * Lets an object own one timer: the wrapper registers itself as the queue's handler and passes its
 * sink as the argument, which OnTimeout hands back to call OnTimer. The queue is looked up on the
 * first Schedule and kept, so later calls belong on that same thread.
 */
#include "util/h/RtTimerWrapper.h"

#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"

CRtTimerWrapper::CRtTimerWrapper() : m_bScheduled(0), m_pTimerQueue(nullptr), m_dwCount(0) {}

// The queue holds a raw pointer to this wrapper, which must not outlive it.
CRtTimerWrapper::~CRtTimerWrapper() { Cancel(); }

RtResult CRtTimerWrapper::Schedule(CRtTimerWrapperSink* aSink, const CRtTimeValue& aInterval,
                                   unsigned aCount) {
    if (!m_pTimerQueue) {
        m_pTimerQueue = CRtThreadManager::GetCurrentThreadTimerQueue();
        if (!m_pTimerQueue) {
            RT_WARNING_TRACE_THIS(
                "CRtTimerWrapper::Schedule, this thread doesn't suppport TimerQueue! sink="
                << (const void*)aSink);
            return RT_ERROR_NULL_POINTER;
        }
    }
    if (m_bScheduled) Cancel();
    // Counts as scheduled from here on, even when the queue refuses the timer.
    m_bScheduled = 1;
    m_dwCount = aCount;
    return m_pTimerQueue->ScheduleTimer(this, aSink, aInterval, aCount);
}

RtResult CRtTimerWrapper::Cancel() {
    if (!m_bScheduled) return RT_OK;
    m_bScheduled = 0;
    m_dwCount = 0;
    if (!m_pTimerQueue) return RT_ERROR_NULL_POINTER;
    return m_pTimerQueue->CancelTimer(this);
}

void CRtTimerWrapper::OnTimeout(const CRtTimeValue&, void* aArg) {
    if (m_dwCount != 0) {
        // On the last run the flag is cleared before the sink is called, so OnTimer can call
        // Schedule again without a needless Cancel. A count of 0 is endless and skips this.
        if (m_dwCount == 1) m_bScheduled = 0;
        --m_dwCount;
    }
    CRtTimerWrapperSink* pSink = static_cast<CRtTimerWrapperSink*>(aArg);
    if (pSink) pSink->OnTimer(this);
}

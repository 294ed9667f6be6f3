/*
 * A progress report sets the timer only if none is running; otherwise it just notes the time, and
 * OnTimer works out what is left of the wait.
 */
#include "util/network/RtNoProgressTimer.h"

#include "util/network/RtPeerLimits.h"

namespace {
CRtTimeValue NoProgressTimeout() {
    return CRtTimeValue(static_cast<long>(RtGetPeerLimits().noProgressSeconds), 0);
}
}  // namespace

void CRtNoProgressTimer::Progress() {
    m_progressAt = CRtTimeValue::GetTimeOfDay();
    if (!m_Timer.IsScheduled()) m_Timer.Schedule(this, NoProgressTimeout(), 1);
}

void CRtNoProgressTimer::OnTimer(CRtTimerWrapper* /*aId*/) {
    const CRtTimeValue timeout = NoProgressTimeout();
    const CRtTimeValue idle = CRtTimeValue::GetTimeOfDay() - m_progressAt;
    // With a time-out of 60 s and the last byte 20 s ago, the timer is set again for 40 s.
    if (idle < timeout) {
        m_Timer.Schedule(this, timeout - idle, 1);
        return;
    }
    m_pOwner->OnNoProgress();
}

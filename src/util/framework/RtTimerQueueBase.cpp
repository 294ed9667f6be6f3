/*
 * Keeps timers by absolute expiry time and fires the due ones, while a derived class stores the
 * nodes behind the _l methods. ScheduleTimer turns an interval into an expiry and pushes a node.
 * CheckExpire pops each due node, puts it back if it has runs left, calls its handler and reports
 * how long the caller may wait. No lock is taken, so every call has to stay on the owner thread.
 */
#include "util/h/RtTimerQueueBase.h"

#include "util/h/RtDebug.h"
#include "util/h/RtObserver.h"

namespace {
const long kBigJumpSec = 3600;

// Moves a periodic expiry past aNow by whole intervals, skipping the periods that were missed.
void SkipMissedPeriods(CRtTimeValue& aExpiry, const CRtTimeValue& aInterval,
                       const CRtTimeValue& aNow) {
    if (aExpiry > aNow) return;
    long long intervalUs = aInterval.GetTotalInUsec();
    // A 3 s timer due at 10 s and checked at 17 s gives 7 / 3 + 1 = 3 periods, so it moves 9 s to
    // 19 s. The + 1 puts the expiry after aNow even when the timer is due exactly then. The
    // interval must be above zero because it is the divisor; CheckExpire tests that first.
    long long periods = (aNow - aExpiry).GetTotalInUsec() / intervalUs + 1;
    long long shiftUs = periods * intervalUs;
    aExpiry +=
        CRtTimeValue(static_cast<long>(shiftUs / 1000000), static_cast<int>(shiftUs % 1000000));
}
}  // namespace

CRtTimerQueueBase::CRtTimerQueueBase(IRtObserver* aObserver) : m_pObserver(aObserver) {}

RtResult CRtTimerQueueBase::ScheduleTimer(IRtTimerHandler* aEh, void* aArg,
                                          const CRtTimeValue& aInterval, unsigned aCount) {
    RT_ASSERTE_RETURN(aEh, RT_ERROR_INVALID_ARG);
    RT_ASSERTE_RETURN(aInterval > CRtTimeValue::s_tvZero || aCount == 1, RT_ERROR_INVALID_ARG);

    CRtTimeValue earliest;
    // Has to be asked before the push, which ends the emptiness. Without an observer it stays
    // false, so the call below needs no null check.
    bool wasEmpty = m_pObserver && GetEarliestTime_l(earliest) == -1;

    CNode node;
    node.m_pEh = aEh;
    node.m_pArg = aArg;
    node.m_tvInterval = aInterval;
    node.m_tvExpired = CRtTimeValue::GetTimeOfDay() + aInterval;
    // A count of 0 asks for endless firing; CheckExpire never decrements the value stored for it.
    node.m_dwCount = aCount == 0 ? kCountWithoutEnd : aCount;
    int pushed = PushNode_l(node);

    // Lets a loop that waits for the next timer shorten its wait.
    if (wasEmpty) m_pObserver->OnObserve("TimerQueue", nullptr);

    if (pushed == 0) return RT_OK;
    // The new timer is in place here too: it replaced an earlier one with the same handler.
    if (pushed == 1) return RT_ERROR_FOUND;
    return RT_ERROR_FAILURE;
}

RtResult CRtTimerQueueBase::CancelTimer(IRtTimerHandler* aEh) {
    RT_ASSERTE_RETURN(aEh, RT_ERROR_INVALID_ARG);
    int erased = EraseNode_l(aEh);
    if (erased == 0) return RT_OK;
    if (erased == 1) return RT_ERROR_NOT_FOUND;
    return RT_ERROR_FAILURE;
}

int CRtTimerQueueBase::CheckExpire(CRtTimeValue* aRemainTime) {
    // One reading serves the whole pass. Periodic nodes go back with an expiry after it, so a slow
    // handler cannot make them due again in this pass.
    CRtTimeValue now = CRtTimeValue::GetTimeOfDay();
    LogClockJumps(now);
    m_tvPrevCheck = now;

    int fired = 0;
    for (;;) {
        CRtTimeValue earliest;
        if (GetEarliestTime_l(earliest) == -1) {
            if (aRemainTime) *aRemainTime = CRtTimeValue::s_tvMax;
            break;
        }
        if (earliest > now) {
            if (aRemainTime) *aRemainTime = earliest - now;
            break;
        }
        CNode node;
        if (PopFirstNode_l(node) != 0) break;
        // A late check uses up one run, however many periods were missed.
        if (node.m_dwCount != kCountWithoutEnd) --node.m_dwCount;
        if (node.m_dwCount != 0 && node.m_tvInterval > CRtTimeValue::s_tvZero) {
            SkipMissedPeriods(node.m_tvExpired, node.m_tvInterval, now);
            RePushNode_l(node);
        }
        // The node is already out or back in place, so the handler may cancel or reschedule
        // any timer, its own included.
        node.m_pEh->OnTimeout(now, node.m_pArg);
        ++fired;
    }

    if (aRemainTime && aRemainTime->GetSec() > kBigJumpSec) {
        RT_INFO_TRACE_THIS("CheckExpire, remain=" << aRemainTime->GetSec());
    }
    return fired;
}

CRtTimeValue CRtTimerQueueBase::GetEarliestTime() const {
    CRtTimeValue earliest;
    if (GetEarliestTime_l(earliest) == -1) return CRtTimeValue::s_tvMax;
    return earliest;
}

// Timers keep their absolute expiry times across a clock change; the change is only logged.
void CRtTimerQueueBase::LogClockJumps(const CRtTimeValue& aNow) const {
    if (m_tvPrevCheck > aNow) {
        RT_ERROR_TRACE_THIS("CheckExpire, time fall back! last="
                            << m_tvPrevCheck.GetTotalInMsec() << " cur=" << aNow.GetTotalInMsec()
                            << " diff=" << (m_tvPrevCheck - aNow).GetTotalInMsec());
    } else if (m_tvPrevCheck.GetSec() != 0 &&
               aNow.GetSec() - m_tvPrevCheck.GetSec() > kBigJumpSec) {
        RT_INFO_TRACE_THIS("CheckExpire, big jump ahead! last="
                           << m_tvPrevCheck.GetSec() << " cur=" << aNow.GetSec()
                           << " diff=" << aNow.GetSec() - m_tvPrevCheck.GetSec());
    }
}

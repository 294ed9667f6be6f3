/*
 * Checks whether the area of an earlier join may be used again. The checks run from cheap to
 * costly: first the public address is compared, then the default area is accepted as it stands,
 * and only then is the last ping server measured. Each path that starts no speed ping reports once
 * through OnNonFirstResult, and otherwise OnSpeedResult does.
 */
#include "util/confcli/COrientationNonFirst.h"

#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"

COrientationNonFirst::COrientationNonFirst(IConfPingSink* aConference, CConfPingNonFirst* aPing,
                                           unsigned aThreshold, const CRtString& aLastPubAddr,
                                           const CRtString& aPingSvrAddr,
                                           const CRtString& aLastUserArea, unsigned aRecordFlag)
    : COrientation(aConference, aPing, aThreshold),
      m_dwRecordFlag(aRecordFlag),
      m_strLastPubAddr(aLastPubAddr),
      m_strPingSvrAddr(aPingSvrAddr),
      m_strLastUserArea(aLastUserArea) {
    if (aPing) aPing->SetSink(this);
    m_strTag += "NotFirst";
}

void COrientationNonFirst::OnPingFailure() {
    RT_INFO_TRACE_THIS("COrientationNonFirst::OnPingFailure");
    m_pConference->OnNonFirstResult(ORIENT_PING_FAILED);
}

void COrientationNonFirst::OnPingSuccess(const CRtString& aPubAddr) {
    RT_INFO_TRACE_THIS("COrientationNonFirst::OnPingSuccess, pubaddr="
                       << aPubAddr << ", lastpubaddr=" << m_strLastPubAddr);
    // This test comes before the default-area shortcut, so a changed address rejects even that
    // area.
    if (aPubAddr != m_strLastPubAddr) {
        m_pConference->OnNonFirstResult(ORIENT_PUBADDR_CHANGED);
        return;
    }
    // The default area stands for no particular one, so there is no server speed to confirm.
    if (m_strLastUserArea == DefaultIdcName) {
        m_pConference->OnNonFirstResult(ORIENT_SUCCESS);
        return;
    }
    // The list has one server, so the verdict on entry 0 is the verdict on the last ping server.
    int rv = StartSpeedPing(std::vector<CRtString>{m_strPingSvrAddr}, aPubAddr, m_dwRecordFlag);
    if (RT_FAILED(rv)) {
        RT_WARNING_TRACE_THIS(
            "COrientationNonFirst::OnPingSuccess, speed ping start fail, rv=" << rv);
        // Without a report the join would wait for ever.
        m_pConference->OnNonFirstResult(ORIENT_TOO_SLOW);
    }
}

void COrientationNonFirst::OnSpeedResult(const std::vector<PingServerSpeed>& aSpeeds) {
    if (LogAndJudge("COrientationNonFirst", aSpeeds)) {
        m_pConference->OnNonFirstResult(ORIENT_SUCCESS);
        return;
    }
    // No measurements also end as too slow; the check only keeps the trace from reading a missing
    // entry 0.
    if (!aSpeeds.empty())
        RT_WARNING_TRACE_THIS("COrientationNonFirst::OnSpeedResult, fastest="
                              << aSpeeds[0].m_dwSpeed << "threshold=" << m_dwThreshold);
    m_pConference->OnNonFirstResult(ORIENT_TOO_SLOW);
}

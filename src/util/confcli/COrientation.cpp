/*
 * Carries the steps the derived orientations share. Go starts the ping, the derived class then
 * passes its servers to StartSpeedPing, and its result handler asks LogAndJudge for the verdict.
 * The derived constructor extends the tag before StartSpeedPing hands it on.
 */
#include "util/confcli/COrientation.h"

#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"

COrientation::COrientation(IConfPingSink* aConference, CConfPingEx* aPing, unsigned aThreshold)
    : m_pConference(aConference),
      m_pPing(aPing),
      m_dwThreshold(aThreshold),
      m_speedPassTime(kSpeedPassSec, 0) {}

COrientation::~COrientation() {}

int COrientation::Go() { return m_pPing.Get() ? m_pPing->StartPing() : RT_ERROR_FAILURE; }

int COrientation::StartSpeedPing(const std::vector<CRtString>& aServers, const CRtString& aPubAddr,
                                 unsigned aRecordFlag) {
    // Held before Start and dropped if that fails, so after the return a set pointer means a
    // started speed ping.
    m_pSpeedPing = new CSpeedPingMgr(*this, aServers, m_speedPassTime, m_dwThreshold, aPubAddr,
                                     m_strTag, aRecordFlag);
    int rv = m_pSpeedPing->Start();
    if (RT_FAILED(rv)) m_pSpeedPing = nullptr;
    return rv;
}

bool COrientation::LogAndJudge(const char* aClassName,
                               const std::vector<PingServerSpeed>& aSpeeds) {
    RT_INFO_TRACE_THIS(aClassName << "::OnSpeedResult, svrNum=" << aSpeeds.size());
    for (size_t i = 0; i < aSpeeds.size(); ++i)
        RT_INFO_TRACE_THIS(aClassName << "::OnSpeedResult, index=" << i
                                      << ", speed=" << aSpeeds[i].m_dwSpeed
                                      << ", addr=" << RtPeerText(aSpeeds[i].m_strServerAddr));
    // Only entry 0 is judged, as the fastest; the empty check must come first, since there may be
    // no entry 0.
    return !aSpeeds.empty() && SpeedOk(aSpeeds[0].m_dwSpeed, m_dwThreshold);
}

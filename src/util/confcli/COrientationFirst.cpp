/*
 * Turns the ping's answer into an area for a first join. A successful ping either settles the
 * matter at once, when it brings no servers, or starts a speed ping that ends in OnSpeedResult.
 * The public address and server list are kept in between, because the final report draws on them.
 * Each path that starts no speed ping makes one OnFirstResult call, and so does OnSpeedResult.
 */
#include "util/confcli/COrientationFirst.h"

#include <algorithm>

#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"

COrientationFirst::COrientationFirst(IConfPingSink* aConference, CConfPingFirst* aPing,
                                     unsigned aThreshold, unsigned aRecordFlag)
    : COrientation(aConference, aPing, aThreshold), m_dwRecordFlag(aRecordFlag) {
    if (aPing) aPing->SetSink(this);
    m_strTag += "IsFirst";
}

void COrientationFirst::OnPingFailure() {
    RT_INFO_TRACE_THIS("COrientationFirst::OnPingFailure");
    m_pConference->OnFirstResult(ORIENT_PING_FAILED, "", "", "");
}

void COrientationFirst::ReportNoServer() {
    m_pConference->OnFirstResult(ORIENT_NO_SERVER, "", "", "");
}

void COrientationFirst::OnPingSuccess(const CRtString& aPubAddr, const IspPingServersInfo& aIsp) {
    RT_INFO_TRACE_THIS("COrientationFirst::OnPingSuccess, pubaddr="
                       << aPubAddr << ", ispname=" << aIsp.m_strIspName
                       << ", svrNum=" << aIsp.m_servers.size());
    if (aIsp.m_servers.empty()) {
        // Without servers only the default area counts as a success, reported with an empty server
        // address as nothing was measured.
        if (aIsp.m_strIspName == DefaultIdcName)
            m_pConference->OnFirstResult(ORIENT_SUCCESS, aPubAddr, DefaultIdcName, "");
        else
            ReportNoServer();
        return;
    }
    m_strPubAddr = aPubAddr;
    m_isp = aIsp;
    std::vector<CRtString> servers;
    for (const PingServerInfo& server : m_isp.m_servers) servers.push_back(server.m_strAddress);
    // std::unique drops only adjacent duplicates, so the sort must come first: b, a, b becomes a,
    // b, b and then a, b, and no address is measured twice.
    std::sort(servers.begin(), servers.end());
    servers.erase(std::unique(servers.begin(), servers.end()), servers.end());
    int rv = StartSpeedPing(servers, m_strPubAddr, m_dwRecordFlag);
    if (RT_FAILED(rv)) {
        RT_WARNING_TRACE_THIS("COrientationFirst::OnPingSuccess, speed ping start fail, rv=" << rv);
        // Without a report the join would wait for ever.
        ReportNoServer();
    }
}

void COrientationFirst::OnSpeedResult(const std::vector<PingServerSpeed>& aSpeeds) {
    if (LogAndJudge("COrientationFirst", aSpeeds)) {
        // A measurement carries no label, so the fastest address is looked up in the kept list; if
        // it is listed twice, the first label wins.
        for (const PingServerInfo& server : m_isp.m_servers) {
            if (server.m_strAddress != aSpeeds[0].m_strServerAddr) continue;
            m_pConference->OnFirstResult(ORIENT_SUCCESS, m_strPubAddr, server.m_strLabel,
                                         server.m_strAddress);
            return;
        }
    } else if (!aSpeeds.empty()) {
        RT_WARNING_TRACE_THIS("COrientationFirst::OnSpeedResult, fastest="
                              << aSpeeds[0].m_dwSpeed << ", threshold=" << m_dwThreshold);
    }
    // Reached with no measurements, with a fastest server that is too slow, or with one that
    // matches no kept entry.
    ReportNoServer();
}

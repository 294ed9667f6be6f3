/*
 * Runs one CSpeedPing per server side by side and gathers their times in m_results. A pass ends
 * when the last probe has answered or the timer fires, whichever comes first; both paths cancel
 * the timer, stop the probes and call EndPass, which starts another pass or reports. m_probes
 * decides which answers count: once StopProbes has emptied it, late ones are dropped.
 */
#include "util/confcli/CSpeedPingMgr.h"

#include <algorithm>

#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"

namespace {
const unsigned kPlainTcp = 1;
}

CSpeedPingMgr::CSpeedPingMgr(IPingServerSpeedSink& aSink, const std::vector<CRtString>& aServers,
                             const CRtTimeValue& aTimeout, unsigned aThreshold,
                             CRtString aPublicAddress, CRtString aTag, unsigned aRecordFlag)
    : m_sink(aSink),
      m_servers(aServers),
      m_timeout(aTimeout),
      m_nAnswers(0),
      m_dwThreshold(aThreshold),
      m_wRetriesLeft(kRetries),
      m_strPubAddr(aPublicAddress),
      m_strTag(aTag),
      m_dwRecordFlag(aRecordFlag) {}

CSpeedPingMgr::~CSpeedPingMgr() {
    m_timer.Cancel();
    StopProbes();
}

int CSpeedPingMgr::Start() {
    RT_INFO_TRACE_THIS("CSpeedPingMgr::Start, server speed pinging...");
    m_nAnswers = 0;
    for (const CRtString& server : m_servers) {
        CRtAutoPtr<CSpeedPing> probe(
            new CSpeedPing(*this, server, m_strPubAddr, m_strTag, m_dwRecordFlag, kPlainTcp));
        int rv = probe->Start();
        if (RT_FAILED(rv)) {
            // Nothing would end the probes already running.
            StopProbes();
            return rv;
        }
        // A repeated address replaces the earlier entry, which is why OnResult compares the
        // answers with m_probes.size() and not with m_servers.size().
        m_probes[server] = probe;
    }
    m_timer.Cancel();
    m_timer.Schedule(this, m_timeout, 1);
    return RT_OK;
}

void CSpeedPingMgr::StopProbes() {
    std::map<CRtString, CRtAutoPtr<CSpeedPing>> probes;
    // Emptied before any DisConnect runs, so a callback on the way cannot disturb the loop, and
    // its result is refused as unexpected.
    probes.swap(m_probes);
    for (auto& entry : probes) entry.second->DisConnect();
}

void CSpeedPingMgr::OnResult(const CRtString& aServerAddress, long aMilliseconds) {
    RT_INFO_TRACE_THIS("CSpeedPingMgr::OnResult");
    if (m_probes.find(aServerAddress) == m_probes.end()) {
        RT_WARNING_TRACE_THIS(
            "CSpeedPingMgr::OnResult, unexpected result, addr=" << aServerAddress);
        return;
    }
    PingServerSpeed speed;
    speed.m_strServerAddr = aServerAddress;
    speed.m_dwSpeed = static_cast<uint32_t>(aMilliseconds);
    m_results.push_back(speed);
    std::stable_sort(m_results.begin(), m_results.end());
    // Of three probes, the first two answers return here and the third ends the pass. A probe that
    // stays silent leaves the end to the timer.
    if (++m_nAnswers < m_probes.size()) return;
    CRtAutoPtr<CSpeedPingMgr> self(this);
    m_timer.Cancel();
    StopProbes();
    EndPass("CSpeedPingMgr::OnResult, server speed ping complete.");
}

void CSpeedPingMgr::OnTimer(CRtTimerWrapper* aId) {
    if (aId != &m_timer) return;
    CRtAutoPtr<CSpeedPingMgr> self(this);
    m_timer.Cancel();
    StopProbes();
    EndPass("CSpeedPingMgr::OnTimer, server speed ping timout.");
}

void CSpeedPingMgr::EndPass(const char* aReportLine) {
    bool tooSlow = m_results.empty() || SpeedNotOk(m_results[0].m_dwSpeed, m_dwThreshold);
    if (tooSlow && m_wRetriesLeft > 0) {
        std::vector<PingServerSpeed> last;
        // Each pass is judged alone: if 80 ms was too slow and the final pass gives 95 ms, 95 is
        // reported. The old results are kept only in case Start fails.
        last.swap(m_results);
        --m_wRetriesLeft;
        if (RT_SUCCEEDED(Start())) return;
        // A pass that cannot start would never report; the last one stands.
        RT_WARNING_TRACE_THIS("CSpeedPingMgr::EndPass, next pass failed to start");
        m_results.swap(last);
    }
    RT_INFO_TRACE_THIS(aReportLine);
    // The list is empty when no server answered in time. The callers hold a reference to this
    // object, since the sink may release it here.
    m_sink.OnSpeedResult(m_results);
}

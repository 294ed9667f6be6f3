/*
 * Counts the bytes that each provider connection sends and receives and turns the counts into a
 * text report. An amount goes to four counters at once, two of the record and two shared by the
 * class; one of each pair runs in all, the other since the last report. A report prints both kinds
 * and then sets the second kind to zero. Records enter the shared list on construction and leave
 * it on destruction, which is how a report finds them.
 */
#include "Common/connmgr/CStatisticsData.h"

#include <algorithm>
#include <cstdio>

#include "Common/connmgr/CRtIMConnection.h"
#include "util/h/RtDebug.h"
#include "util/h/RtUtilities.h"

std::list<CStatisticsData*> CStatisticsData::g_allStatistics;
uint32_t CStatisticsData::g_allSendData = 0;
uint32_t CStatisticsData::g_allRecvData = 0;
uint32_t CStatisticsData::g_lastSendData = 0;
uint32_t CStatisticsData::g_lastRecvData = 0;
int64_t CStatisticsData::g_lastGetTick = GetTickCountEx();

namespace {
// snprintf into a fixed buffer; longer output is cut.
const size_t kLineLimit = 256;
}  // namespace

CStatisticsData::CStatisticsData(CRtIMConnection* aConn)
    : m_dwAllSend(0), m_dwAllRecv(0), m_dwLastSend(0), m_dwLastRecv(0), m_conn(aConn) {
    CRtIMConnection* conn = aConn;
    RT_ASSERTE_RETURN_VOID(conn);
    // A record without a connection has returned above and stays unlisted; the destructor
    // therefore accepts not finding itself.
    g_allStatistics.push_back(this);
}

CStatisticsData::~CStatisticsData() {
    auto it = std::find(g_allStatistics.begin(), g_allStatistics.end(), this);
    if (it != g_allStatistics.end()) g_allStatistics.erase(it);
}

void CStatisticsData::SendData(unsigned int aBytes) {
    m_dwAllSend += aBytes;
    m_dwLastSend += aBytes;
    g_lastSendData += aBytes;
    g_allSendData += aBytes;
}

void CStatisticsData::ReceiveData(unsigned int aBytes) {
    m_dwAllRecv += aBytes;
    m_dwLastRecv += aBytes;
    g_lastRecvData += aBytes;
    g_allRecvData += aBytes;
}

// With 100 bytes received, a report, then 50 more, the first report shows cur r:100 and all r:100,
// the second cur r:50 and all r:150. Bytes of destroyed records stay in the shared totals, so the
// record lines can add up to less than the summary.
void CStatisticsData::GenerateMonitorInfo(CRtString& aText) {
    const int64_t now = GetTickCountEx();
    char buffer[kLineLimit];
    snprintf(buffer, sizeof(buffer),
             "CONN MGT[all connection info]: time=%d  cur r:%d s:%d; all r:%d s:%d \n",
             static_cast<int>(now - g_lastGetTick), static_cast<int>(g_lastRecvData),
             static_cast<int>(g_lastSendData), static_cast<int>(g_allRecvData),
             static_cast<int>(g_allSendData));
    g_lastGetTick = now;
    g_lastSendData = 0;
    g_lastRecvData = 0;
    aText += buffer;
    for (CStatisticsData* record : g_allStatistics) record->GenerateOneMonitorInfo(aText);
}

void CStatisticsData::GenerateOneMonitorInfo(CRtString& aText) {
    RT_ASSERTE_RETURN_VOID(m_conn);
    // Named copies keep the host strings alive while snprintf reads them through c_str().
    const TransportAddress local = m_conn->GetLoaclAddr();
    const TransportAddress peer = m_conn->GetPeerAddr();
    char buffer[kLineLimit];
    snprintf(buffer, sizeof(buffer),
             "\t[conn 0x%x loc:%s:%d peer:%s:%d]: cur r:%d s:%d; all r:%d s:%d \n",
             static_cast<unsigned>(reinterpret_cast<uintptr_t>(m_conn)), local.m_strHost.c_str(),
             local.m_wPort, peer.m_strHost.c_str(), peer.m_wPort, static_cast<int>(m_dwLastRecv),
             static_cast<int>(m_dwLastSend), static_cast<int>(m_dwAllRecv),
             static_cast<int>(m_dwAllSend));
    m_dwLastRecv = 0;
    m_dwLastSend = 0;
    aText += buffer;
}

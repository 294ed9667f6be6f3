/*
 * Adds up traffic counters, prints them and carries them as a fixed record of four 8-byte and two
 * 4-byte numbers, 4 * 8 + 2 * 4 = 40 bytes.
 */
#include "Common/sdcommon/pdu/CFlowsStatistics.h"

#include <cstdio>

#include "util/h/RtByteStream.h"

CFlowsStatistics::CFlowsStatistics()
    : m_p2pSend(0), m_svrSend(0), m_p2pRecv(0), m_svrRecv(0), m_pkgCmd(0), m_pkgDat(0) {}

CFlowsStatistics& CFlowsStatistics::operator+=(const CFlowsStatistics& aOther) {
    m_p2pSend += aOther.m_p2pSend;
    m_svrSend += aOther.m_svrSend;
    m_p2pRecv += aOther.m_p2pRecv;
    m_svrRecv += aOther.m_svrRecv;
    m_pkgCmd += aOther.m_pkgCmd;
    m_pkgDat += aOther.m_pkgDat;
    return *this;
}

int CFlowsStatistics::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel stream(aBlock);
    // The order is the record's layout; Decode must read the fields in the same order, and a new
    // field also changes ENCODED_LENGTH.
    stream << m_p2pSend << m_svrSend << m_p2pRecv << m_svrRecv << m_pkgCmd << m_pkgDat;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

// Replaces the counters rather than adding to them; use operator+= to accumulate.
int CFlowsStatistics::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel stream(aBlock);
    stream >> m_p2pSend >> m_svrSend >> m_p2pRecv >> m_svrRecv >> m_pkgCmd >> m_pkgDat;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

CRtString CFlowsStatistics::GetDumpInfo() const {
    char text[512];
    snprintf(text, sizeof(text),
             " [p2p send=%lld, recv=%lld] [svr send=%lld, recv=%lld; pkg cmd=%d, dat=%d] ",
             m_p2pSend, m_p2pRecv, m_svrSend, m_svrRecv, m_pkgCmd, m_pkgDat);
    return CRtString(text);
}

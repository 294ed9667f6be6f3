#ifndef CFLOWS_STATISTICS_H
#define CFLOWS_STATISTICS_H

#include "util/h/RtMessageBlock.h"
#include "util/h/RtString.h"

// A group's traffic counters, never reset; the server hears them as a 40-byte record.
class CFlowsStatistics {
public:
    enum { ENCODED_LENGTH = 40 };

    CFlowsStatistics();

    CFlowsStatistics& operator+=(const CFlowsStatistics& aOther);

    unsigned int GetLength() const { return ENCODED_LENGTH; }
    int Encode(CRtMessageBlock& aBlock) const;
    int Decode(CRtMessageBlock& aBlock);
    CRtString GetDumpInfo() const;

    long long m_p2pSend;
    long long m_svrSend;
    long long m_p2pRecv;
    long long m_svrRecv;
    int m_pkgCmd;
    int m_pkgDat;
};

#endif

#ifndef RT_CONN_RLB_TCP_PDU_RTT_H
#define RT_CONN_RLB_TCP_PDU_RTT_H

#include <cstdint>

#include "RtConnRlbTcpPduBase.h"

// The client's round-trip probe: its millisecond clock, which the server sends back unchanged.
class CRtConnRlbTcpPduRtt : public CRtConnRlbTcpPduBase {
public:
    explicit CRtConnRlbTcpPduRtt(uint32_t aTimestamp = 0)
        : CRtConnRlbTcpPduBase(TYPE_RTT), m_timestamp(aTimestamp) {}

    RtResult Encode(CRtMessageBlock& aBlock) const;
    RtResult Decode(CRtMessageBlock& aBlock);

    uint32_t GetTimestamp() const { return m_timestamp; }

private:
    uint32_t m_timestamp;
};

#endif

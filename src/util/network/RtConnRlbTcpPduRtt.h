#ifndef RT_CONN_RLB_TCP_PDU_RTT_H
#define RT_CONN_RLB_TCP_PDU_RTT_H

#include <cstdint>

#include "util/network/RtConnRlbTcpPduValueT.h"

// The client's round-trip probe: its millisecond clock, which the server sends back unchanged.
class CRtConnRlbTcpPduRtt : public CRtConnRlbTcpPduValueT<uint32_t> {
public:
    explicit CRtConnRlbTcpPduRtt(uint32_t aTimestamp = 0)
        : CRtConnRlbTcpPduValueT(TYPE_RTT, aTimestamp) {}

    uint32_t GetTimestamp() const { return m_value; }
};

#endif

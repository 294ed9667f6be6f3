#ifndef RT_CONN_RLB_TCP_PDU_KEEPALIVE_H
#define RT_CONN_RLB_TCP_PDU_KEEPALIVE_H

#include <cstdint>

#include "util/network/RtConnRlbTcpPduValueT.h"

// Keeps an idle link alive and carries the sender's ack when no data goes the other way.
class CRtConnRlbTcpPduKeepalive : public CRtConnRlbTcpPduValueT<uint16_t> {
public:
    explicit CRtConnRlbTcpPduKeepalive(uint16_t aAck = 0)
        : CRtConnRlbTcpPduValueT(TYPE_KEEPALIVE, aAck) {}

    uint16_t GetAck() const { return m_value; }
};

#endif

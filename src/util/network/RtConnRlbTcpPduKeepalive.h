#ifndef RT_CONN_RLB_TCP_PDU_KEEPALIVE_H
#define RT_CONN_RLB_TCP_PDU_KEEPALIVE_H

#include <cstdint>

#include "RtConnRlbTcpPduBase.h"

// Keeps an idle link alive and carries the sender's ack when no data goes the other way.
class CRtConnRlbTcpPduKeepalive : public CRtConnRlbTcpPduBase {
public:
    explicit CRtConnRlbTcpPduKeepalive(uint16_t aAck = 0)
        : CRtConnRlbTcpPduBase(TYPE_KEEPALIVE), m_ack(aAck) {}

    RtResult Encode(CRtMessageBlock& aBlock) const;
    RtResult Decode(CRtMessageBlock& aBlock);

    uint16_t GetAck() const { return m_ack; }

private:
    uint16_t m_ack;
};

#endif

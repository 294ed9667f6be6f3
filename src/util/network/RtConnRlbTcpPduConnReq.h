#ifndef RT_CONN_RLB_TCP_PDU_CONN_REQ_H
#define RT_CONN_RLB_TCP_PDU_CONN_REQ_H

#include <cstdint>

#include "util/network/RtConnRlbTcpPduBase.h"

// The client's handshake: the attributes it wants (the upper 16 bits of its connection type
// word), the channel to resume (0 for a new connection), the count of acknowledged data it has
// received and the ticket that proves the resumed connection is its own (0 on a new one).
class CRtConnRlbTcpPduConnReq : public CRtConnRlbTcpPduBase {
public:
    // Zero fields, to be filled by Decode.
    CRtConnRlbTcpPduConnReq() : CRtConnRlbTcpPduConnReq(0, 0, 0, 0) {}
    CRtConnRlbTcpPduConnReq(uint16_t aConnAttr, uint16_t aChannelId, uint16_t aAck,
                            uint32_t aTicket)
        : CRtConnRlbTcpPduBase(TYPE_CONN_REQ),
          m_connAttr(aConnAttr),
          m_channelId(aChannelId),
          m_ack(aAck),
          m_ticket(aTicket) {}

    RtResult Encode(CRtMessageBlock& aBlock) const;
    RtResult Decode(CRtMessageBlock& aBlock);

    uint16_t GetConnAttr() const { return m_connAttr; }
    uint16_t GetChannelId() const { return m_channelId; }
    uint16_t GetAck() const { return m_ack; }
    uint32_t GetTicket() const { return m_ticket; }

private:
    uint16_t m_connAttr;
    uint16_t m_channelId;
    uint16_t m_ack;
    uint32_t m_ticket;
};

#endif

#ifndef RT_CONN_RLB_TCP_PDU_CONN_RESP_H
#define RT_CONN_RLB_TCP_PDU_CONN_RESP_H

#include <cstdint>

#include "util/network/RtConnRlbTcpPduBase.h"

// The server's answer to a ConnReq: 0 or the reason of the refusal, the channel under which
// the connection can be resumed (0 when it cannot), the count of acknowledged data the server
// has received and the ticket the client must show to resume.
class CRtConnRlbTcpPduConnResp : public CRtConnRlbTcpPduBase {
public:
    // Zero fields, to be filled by Decode.
    CRtConnRlbTcpPduConnResp() : CRtConnRlbTcpPduConnResp(0, 0, 0, 0) {}
    CRtConnRlbTcpPduConnResp(int32_t aResult, uint16_t aChannelId, uint16_t aAck, uint32_t aTicket)
        : CRtConnRlbTcpPduBase(TYPE_CONN_RESP),
          m_result(aResult),
          m_channelId(aChannelId),
          m_ack(aAck),
          m_ticket(aTicket) {}

    RtResult Encode(CRtMessageBlock& aBlock) const;
    RtResult Decode(CRtMessageBlock& aBlock);

    int32_t GetResult() const { return m_result; }
    uint16_t GetChannelId() const { return m_channelId; }
    uint16_t GetAck() const { return m_ack; }
    uint32_t GetTicket() const { return m_ticket; }

private:
    int32_t m_result;
    uint16_t m_channelId;
    uint16_t m_ack;
    uint32_t m_ticket;
};

#endif

#ifndef RT_CONN_RLB_TCP_PDU_DATA_H
#define RT_CONN_RLB_TCP_PDU_DATA_H

#include <cstdint>

#include "util/network/RtConnRlbTcpPduBase.h"

// One message of the upper layer: the type (TYPE_DATA, TYPE_DATA_WITH_ACK or
// TYPE_DATA_NEED_ACK), the ack for the two types that carry one, the payload length and the
// payload chain, which the PDU owns and destroys. Encode links the payload behind the fixed
// part without copying it and keeps it, so that a kept PDU can be encoded again for a resend.
class CRtConnRlbTcpPduData : public CRtConnRlbTcpPduBase {
public:
    // The largest payload either side accepts, so that one header from the wire cannot make
    // the receiver buffer gigabytes.
    static constexpr uint32_t MAX_PAYLOAD_LENGTH = 16 * 1024 * 1024;

    explicit CRtConnRlbTcpPduData(unsigned char aType = TYPE_DATA, CRtMessageBlock* aPayload = NULL,
                                  uint32_t aLength = 0);
    ~CRtConnRlbTcpPduData() { Release(); }

    // Refills a pooled PDU: takes the new payload (destroying any it still held), ack 0.
    void Initialize(unsigned char aType, CRtMessageBlock* aPayload, uint32_t aLength);
    // Destroys the payload and forgets it.
    void Release();

    // Writes the type byte, the ack for the types that carry one and the length, then links
    // the payload behind the block's chain. A type that is no data type writes its byte alone.
    RtResult Encode(CRtMessageBlock& aBlock);
    // Reads the ack (for the types that carry one) and the length; the payload stays in the
    // block. The type is the one this PDU was made or initialised with.
    RtResult DecodeFixLength(CRtMessageBlock& aBlock);

    void SetAck(uint16_t aAck) { m_ack = aAck; }
    uint16_t GetAck() const { return m_ack; }
    uint32_t GetLength() const { return m_length; }
    CRtMessageBlock* GetPayload() const { return m_pPayload; }

    static bool IsDataType(unsigned aType) {
        return aType == TYPE_DATA || aType == TYPE_DATA_WITH_ACK || aType == TYPE_DATA_NEED_ACK;
    }
    static bool CarriesAck(unsigned aType) {
        return aType == TYPE_DATA_WITH_ACK || aType == TYPE_DATA_NEED_ACK;
    }

private:
    uint16_t m_ack;
    uint32_t m_length;
    CRtMessageBlock* m_pPayload;

    CRtConnRlbTcpPduData(const CRtConnRlbTcpPduData&) = delete;
    CRtConnRlbTcpPduData& operator=(const CRtConnRlbTcpPduData&) = delete;
};

#endif

#ifndef RT_CONN_RLB_TCP_PDU_PARSER_H
#define RT_CONN_RLB_TCP_PDU_PARSER_H

#include <cstdint>

#include "util/h/RtMessageBlock.h"
#include "util/network/RtConnRlbTcpPduConnReq.h"
#include "util/network/RtConnRlbTcpPduConnResp.h"
#include "util/network/RtConnRlbTcpPduData.h"
#include "util/network/RtConnRlbTcpPduKeepalive.h"
#include "util/network/RtConnRlbTcpPduRtt.h"

// Cuts the byte stream of one reliable TCP link back into PDUs, however the deliveries cut it:
// a PDU split at any byte, the type byte alone included, comes out as when delivered whole.
// The receiver appends each delivery and then takes units one by one, so that it can act on a
// PDU (or stop, or reset the parser) before the next one is looked at.
//
// The stream is outside input: a type byte that is no PDU type or a payload length above
// CRtConnRlbTcpPduData::MAX_PAYLOAD_LENGTH ends the parsing with
// RT_ERROR_NETWORK_INVALID_PDU_TYPE and an ERROR line; nothing is allocated by a length read
// from the wire, and small deliveries are packed into shared blocks so that a peer that
// dribbles bytes cannot make the buffer cost more than the bytes it holds.
//
// Lives on the thread of its connection (the network thread); takes no lock.
class CRtConnRlbTcpPduParser {
public:
    enum Kind {
        KIND_CONN_REQ,
        KIND_CONN_RESP,
        KIND_DISCONN,
        KIND_KEEPALIVE,
        KIND_RTT,
        // A data PDU comes out twice: once its fixed part is in, so that its ack can free the
        // sender's buffer while a long payload is still arriving, and then whole.
        KIND_DATA_HEAD,
        KIND_DATA,
    };

    // One unit taken off the stream; only the member of its kind is filled. For
    // KIND_DATA_HEAD `data` has the type, ack and length; for KIND_DATA also the payload
    // (NULL when the length is 0), which `data` owns until it is refilled or destroyed.
    struct Unit {
        Kind kind;
        CRtConnRlbTcpPduConnReq connReq;
        CRtConnRlbTcpPduConnResp connResp;
        CRtConnRlbTcpPduKeepalive keepalive;
        CRtConnRlbTcpPduRtt rtt;
        CRtConnRlbTcpPduData data;
    };

    // Log lines name `aLogOwner` (the connection) as their object, or the parser without one.
    explicit CRtConnRlbTcpPduParser(const void* aLogOwner = NULL);
    ~CRtConnRlbTcpPduParser();

    // Keeps a copy of the delivered bytes behind those not parsed yet. Once the stream is
    // refused or lost, the bytes are dropped and that result is returned.
    RtResult Append(const CRtMessageBlock& aData);

    // RT_OK with one unit in aUnit; RT_ERROR_PARTIAL_DATA when the buffered bytes end before
    // the next unit does (they stay for the next delivery). RT_ERROR_NETWORK_INVALID_PDU_TYPE
    // when the stream is refused, RT_ERROR_OUT_OF_MEMORY when its bytes could not be kept:
    // either is returned by this and every later call until Reset.
    RtResult Parse(Unit& aUnit);

    // Forgets the buffered bytes, the PDU in progress and a refusal: a new link, a new stream.
    void Reset();

    unsigned GetBufferedLength() const { return m_nBuffered; }
    // Whether bytes of a PDU not yet complete came: its type byte is read or more is buffered.
    bool HoldsPartOfPdu() const { return m_type != 0 || m_nBuffered > 0; }

private:
    RtResult ParseFixedPart(Unit& aUnit);
    RtResult ParsePayload(Unit& aUnit);
    RtResult Refuse(RtResult aReason);
    // Bytes have been read off the head of the buffer.
    void Consumed(unsigned aCount);
    // The PDU is complete; the next byte is a type byte.
    void ResetPdu();
    void ReleaseBuffer();

    const void* m_pLogOwner;
    CRtMessageBlock* m_pBuffer;
    // The block that later deliveries are copied into while it has room; it is always the
    // last block of the buffer and never shares its bytes with a payload handed out.
    CRtMessageBlock* m_pWriteBlock;
    unsigned m_nBuffered;
    unsigned char m_type;  // 0 while no type byte is read
    bool m_bInPayload;
    uint16_t m_ack;
    uint32_t m_payloadLength;
    RtResult m_refusal;  // sticky until Reset

    CRtConnRlbTcpPduParser(const CRtConnRlbTcpPduParser&) = delete;
    CRtConnRlbTcpPduParser& operator=(const CRtConnRlbTcpPduParser&) = delete;
};

#endif

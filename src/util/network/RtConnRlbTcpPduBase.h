#ifndef RT_CONN_RLB_TCP_PDU_BASE_H
#define RT_CONN_RLB_TCP_PDU_BASE_H

#include "util/h/RtByteStream.h"
#include "util/h/RtDefines.h"

// The reliable TCP connection speaks PDUs that start with a one-byte type; the type alone
// tells the length of the fixed part, so the stream needs no other framing. Multi-byte fields
// are little-endian. Encode writes a whole PDU into a block made with room for its fixed
// part; Decode reads the fields behind the type byte, which the receiver has consumed already.
// Both answer RT_ERROR_PARTIAL_DATA when the block is too short, and a field that was not
// there keeps its value.
class CRtConnRlbTcpPduBase {
public:
    enum {
        TYPE_CONN_REQ = 0x41,
        TYPE_CONN_RESP = 0x42,
        TYPE_DISCONN = 0x43,
        TYPE_KEEPALIVE = 0x44,
        TYPE_DATA = 0x45,           // no ack: the connection runs without acknowledgements
        TYPE_DATA_WITH_ACK = 0x46,  // carries an ack; neither counted nor resent
        TYPE_DATA_NEED_ACK = 0x47,  // carries an ack; counted, kept and resent until acked
        TYPE_RTT = 0x48,
    };

    explicit CRtConnRlbTcpPduBase(unsigned char aType) : m_type(aType) {}

    unsigned char GetType() const { return m_type; }

    // The fixed part of a PDU of that type, type byte included; 0 for a type that is none.
    static unsigned GetFixLength(unsigned aType);

protected:
    static RtResult StreamResult(const CRtByteStreamIntel& aStream) {
        return aStream.IsGood() ? RT_OK : RT_ERROR_PARTIAL_DATA;
    }

    unsigned char m_type;
};

#endif

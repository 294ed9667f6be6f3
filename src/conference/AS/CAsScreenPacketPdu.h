#ifndef C_AS_SCREEN_PACKET_PDU_H
#define C_AS_SCREEN_PACKET_PDU_H

#include "conference/AS/CAsDataPduBase.h"

// A screen-data packet on the wire: the 10-byte data header, the u32 payload length and the
// payload. The payload is not copied: encoding reads the caller's bytes, decoding points into
// the received ones. PDUs 113 and 117 are this layout under their own type.
class CAsScreenPacketPdu : public CAsDataPduBase {
public:
    static constexpr unsigned int kHeaderLength = 14;

    CAsScreenPacketPdu(unsigned int aType, const unsigned char* aPayload,
                       unsigned int aPayloadLength, unsigned int aFrameNumber = 0,
                       unsigned char aPacketCount = 1, unsigned char aPacketIndex = 0)
        : CAsDataPduBase(aType, aFrameNumber, aPacketCount, aPacketIndex),
          m_payload(aPayload),
          m_payloadLength(aPayloadLength) {}

    bool Encode(CRtString& aOut) const;
    // Succeeds when the 14 header bytes are there; the declared length is not checked against
    // the bytes that follow (GetAvailableLength tells them).
    bool Decode(const unsigned char* aData, unsigned int aLength);

    const unsigned char* GetPayload() const { return m_payload; }
    unsigned int GetPayloadLength() const { return m_payloadLength; }
    // The received bytes after the header.
    unsigned int GetAvailableLength() const { return m_available; }

private:
    const unsigned char* m_payload;
    unsigned int m_payloadLength;
    unsigned int m_available = 0;
};

#endif

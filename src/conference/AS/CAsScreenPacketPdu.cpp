/*
 * Builds and parses screen packets, handling the header through a stream and the payload as raw
 * bytes.
 */
#include "conference/AS/CAsScreenPacketPdu.h"

namespace {

// The header's block is made roomier than the header, as every sender makes it.
constexpr unsigned int kHeaderBlockCapacity = 100;

}  // namespace

bool CAsScreenPacketPdu::Encode(CRtString& aOut) const {
    if (m_payloadLength > 0 && !m_payload) return false;
    // The header is built apart, so a failure leaves the caller's string unchanged.
    CRtString header;
    const bool good = EncodeInto(header, kHeaderBlockCapacity, [this](CRtByteStreamIntel& aStream) {
        CAsDataPduBase::Encode(aStream);
        aStream << m_payloadLength;
        return aStream.IsGood();
    });
    if (!good) return false;
    aOut.append(header);
    if (m_payloadLength > 0) aOut.append(reinterpret_cast<const char*>(m_payload), m_payloadLength);
    return true;
}

bool CAsScreenPacketPdu::Decode(const unsigned char* aData, unsigned int aLength) {
    const bool good = DecodeFrom(aData, aLength, [this](CRtByteStreamIntel& aStream) {
        CAsDataPduBase::Decode(aStream);
        aStream >> m_payloadLength;
    });
    if (!good) return false;
    // The payload points into the received buffer, which must outlive its use.
    m_payload = aData + kHeaderLength;
    // Cannot wrap, since a good read consumed 14 bytes: 50 received leave 36.
    m_available = aLength - kHeaderLength;
    return true;
}

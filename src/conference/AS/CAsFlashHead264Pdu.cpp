/*
 * Packs and unpacks the H.264 stream header: five integers and a text after the base header, with
 * the same field order in both directions.
 */
#include "conference/AS/CAsFlashHead264Pdu.h"

namespace {

// Five 4-byte integers make 20 of these bytes and the base header the other 4; the text is added
// separately with its length.
constexpr unsigned int kFixedLength = 24;

}  // namespace

bool CAsFlashHead264Pdu::Encode(CRtString& aOut) const {
    const unsigned int capacity = kFixedLength + CRtByteStreamIntel::StringStreamLength(m_text);
    return EncodeInto(aOut, capacity, [this](CRtByteStreamIntel& aStream) {
        CAsPduBase::Encode(aStream);
        aStream << m_first << m_second << m_width << m_height << m_third << m_text;
        return aStream.IsGood();
    });
}

bool CAsFlashHead264Pdu::Decode(const unsigned char* aData, unsigned int aLength) {
    return DecodeFrom(aData, aLength, [this](CRtByteStreamIntel& aStream) {
        CAsPduBase::Decode(aStream);
        aStream >> m_first >> m_second >> m_width >> m_height >> m_third >> m_text;
    });
}

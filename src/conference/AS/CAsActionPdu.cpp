/*
 * Packs the base header and one string of action records into a buffer sized beforehand, and
 * unpacks them in the same order.
 */
#include "conference/AS/CAsActionPdu.h"

bool CAsActionPdu::Encode(CRtString& aOut) const {
    // StringStreamLength counts the string as the stream writes it, so the capacity follows the
    // actions.
    const unsigned int capacity = kHeaderLength + CRtByteStreamIntel::StringStreamLength(m_actions);
    return EncodeInto(aOut, capacity, [this](CRtByteStreamIntel& aStream) {
        CAsPduBase::Encode(aStream);
        aStream << m_actions;
        return aStream.IsGood();
    });
}

bool CAsActionPdu::Decode(const unsigned char* aData, unsigned int aLength) {
    return DecodeFrom(aData, aLength, [this](CRtByteStreamIntel& aStream) {
        CAsPduBase::Decode(aStream);
        aStream >> m_actions;
    });
}

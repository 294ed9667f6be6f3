/*
 * Packs and unpacks a 4-byte value and the sender's identifier after the base header; with no text
 * inside, a constant capacity is enough.
 */
#include "conference/AS/CAsGrantCtrlPdu.h"

bool CAsGrantCtrlPdu::Encode(CRtString& aOut) const {
    return EncodeInto(aOut, kLength, [this](CRtByteStreamIntel& aStream) {
        CAsPduBase::Encode(aStream);
        aStream << m_value << m_sender;
        return aStream.IsGood();
    });
}

bool CAsGrantCtrlPdu::Decode(const unsigned char* aData, unsigned int aLength) {
    return DecodeFrom(aData, aLength, [this](CRtByteStreamIntel& aStream) {
        CAsPduBase::Decode(aStream);
        aStream >> m_value >> m_sender;
    });
}

/*
 * Writes and reads type, sender and request in that order; 4 + 4 + 1 bytes fill the 9 of kLength,
 * so a new field needs a larger value.
 */
#include "conference/AS/CAsShareInfoPdu.h"

bool CAsShareInfoPdu::Encode(CRtString& aOut) const {
    return EncodeInto(aOut, kLength, [this](CRtByteStreamIntel& aStream) {
        CAsPduBase::Encode(aStream);
        aStream << m_sender << m_request;
        return aStream.IsGood();
    });
}

bool CAsShareInfoPdu::Decode(const unsigned char* aData, unsigned int aLength) {
    return DecodeFrom(aData, aLength, [this](CRtByteStreamIntel& aStream) {
        CAsPduBase::Decode(aStream);
        aStream >> m_sender >> m_request;
    });
}

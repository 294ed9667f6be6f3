/*
 * Packs and unpacks the join flag as one byte, followed by the user's identifier; both have a
 * fixed size, so kLength serves for each packet.
 */
#include "conference/AS/CAsJoinChannelPdu.h"

bool CAsJoinChannelPdu::Encode(CRtString& aOut) const {
    return EncodeInto(aOut, kLength, [this](CRtByteStreamIntel& aStream) {
        CAsPduBase::Encode(aStream);
        aStream << m_join << m_user;
        return aStream.IsGood();
    });
}

bool CAsJoinChannelPdu::Decode(const unsigned char* aData, unsigned int aLength) {
    return DecodeFrom(aData, aLength, [this](CRtByteStreamIntel& aStream) {
        CAsPduBase::Decode(aStream);
        aStream >> m_join >> m_user;
    });
}

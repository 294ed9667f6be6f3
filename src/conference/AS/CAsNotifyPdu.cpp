/*
 * Writes and reads the notification's fields in one fixed order, so the two lambdas must change
 * together.
 */
#include "conference/AS/CAsNotifyPdu.h"

bool CAsNotifyPdu::Encode(CRtString& aOut) const {
    return EncodeInto(aOut, kLength, [this](CRtByteStreamIntel& aStream) {
        CAsPduBase::Encode(aStream);
        aStream << m_notifyType << m_sender << m_shareMode;
        return aStream.IsGood();
    });
}

// The type word is read but not compared with 108.
bool CAsNotifyPdu::Decode(const unsigned char* aData, unsigned int aLength) {
    return DecodeFrom(aData, aLength, [this](CRtByteStreamIntel& aStream) {
        CAsPduBase::Decode(aStream);
        aStream >> m_notifyType >> m_sender >> m_shareMode;
    });
}

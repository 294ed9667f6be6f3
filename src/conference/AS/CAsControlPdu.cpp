/*
 * Packs and unpacks one remote-control command; both directions list the fields in the same order,
 * which is the wire layout and must change together.
 */
#include "conference/AS/CAsControlPdu.h"

bool CAsControlPdu::Encode(CRtString& aOut) const {
    // A text of 5 characters, for example, gives a capacity of 27 + 5 = 32 bytes.
    const unsigned int capacity = kLengthWithoutText + static_cast<unsigned int>(m_text.length());
    return EncodeInto(aOut, capacity, [this](CRtByteStreamIntel& aStream) {
        CAsPduBase::Encode(aStream);
        aStream << m_command << m_parameter << m_requestId << m_text << m_sender
                << m_senderVirtualIP;
        return aStream.IsGood();
    });
}

bool CAsControlPdu::Decode(const unsigned char* aData, unsigned int aLength) {
    return DecodeFrom(aData, aLength, [this](CRtByteStreamIntel& aStream) {
        CAsPduBase::Decode(aStream);
        aStream >> m_command >> m_parameter >> m_requestId >> m_text >> m_sender >>
            m_senderVirtualIP;
    });
}

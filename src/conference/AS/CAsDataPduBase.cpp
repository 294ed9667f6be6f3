/*
 * Writes and reads the packet header on a stream that is already open, so a derived packet can
 * continue with its payload.
 */
#include "conference/AS/CAsDataPduBase.h"

bool CAsDataPduBase::Encode(CRtByteStreamIntel& aStream) const {
    CAsPduBase::Encode(aStream);
    aStream << m_frameNumber << m_packetCount << m_packetIndex;
    return aStream.IsGood();
}

bool CAsDataPduBase::Decode(CRtByteStreamIntel& aStream) {
    CAsPduBase::Decode(aStream);
    aStream >> m_frameNumber >> m_packetCount >> m_packetIndex;
    return aStream.IsGood();
}

/*
 * Handles the type word that precedes the fields of each PDU, either through a stream or by
 * peeking at raw bytes.
 */
#include "conference/AS/CAsPduBase.h"

#include <cstring>

bool CAsPduBase::Encode(CRtByteStreamIntel& aStream) const {
    aStream << m_type;
    return aStream.IsGood();
}

bool CAsPduBase::Decode(CRtByteStreamIntel& aStream) {
    aStream >> m_type;
    return aStream.IsGood();
}

unsigned int CAsPduBase::TestType(const unsigned char* aData, unsigned int aLength) {
    if (!aData || aLength < kHeaderLength) return 0;
    unsigned char bytes[kHeaderLength];
    std::memcpy(bytes, aData, kHeaderLength);
    // The lowest byte comes first: 108, 0, 0, 0 gives 108.
    return static_cast<unsigned int>(bytes[0]) | (static_cast<unsigned int>(bytes[1]) << 8) |
           (static_cast<unsigned int>(bytes[2]) << 16) |
           (static_cast<unsigned int>(bytes[3]) << 24);
}

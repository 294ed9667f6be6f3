/*
 * Reads and writes the single placeholder byte that stands for the address pair. Decode ignores
 * the byte's value and leaves both addresses as they were.
 */
#include "Common/BrenSessionCommon/CBrenDataIPAddress.h"

#include "util/h/RtByteStream.h"

int CBrenDataIPAddress::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel stream(aBlock);
    stream << static_cast<unsigned char>(0);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenDataIPAddress::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel stream(aBlock);
    unsigned char placeholder = 0;
    stream >> placeholder;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

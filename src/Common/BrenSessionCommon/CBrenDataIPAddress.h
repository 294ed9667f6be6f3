#ifndef CBREN_DATA_IP_ADDRESS_H
#define CBREN_DATA_IP_ADDRESS_H

#include "Common/BrenSessionCommon/TransportAddress.h"
#include "util/h/RtMessageBlock.h"

// A pair of data addresses. Its byte form carries none of them: one placeholder byte. No PDU
// of the system carries it.
class CBrenDataIPAddress {
public:
    CBrenDataIPAddress() {}
    CBrenDataIPAddress(const TransportAddress& aFirst, const TransportAddress& aSecond)
        : m_first(aFirst), m_second(aSecond) {}

    int Encode(CRtMessageBlock& aBlock) const;
    int Decode(CRtMessageBlock& aBlock);
    unsigned int GetLength() const { return 0; }

    TransportAddress m_first;
    TransportAddress m_second;
};

#endif

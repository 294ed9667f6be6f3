#ifndef TRANSPORT_ADDRESS_H
#define TRANSPORT_ADDRESS_H

#include "Common/BrenSessionCommon/BrenSessionTypes.h"
#include "util/h/RtString.h"

// An endpoint: host text, port and transport kind. It has no byte form of its own; the PDUs
// that carry addresses write the fields themselves, each in its own order.
class TransportAddress {
public:
    TransportAddress() : m_wPort(0), m_nType(NET_PROTOCOL_NONE) {}
    TransportAddress(const CRtString& aHost, unsigned short aPort, Net_Protocol_Type aType)
        : m_strHost(aHost), m_wPort(aPort), m_nType(aType) {}

    bool operator==(const TransportAddress& aOther) const {
        return m_strHost == aOther.m_strHost && m_wPort == aOther.m_wPort &&
               m_nType == aOther.m_nType;
    }

    CRtString m_strHost;
    unsigned short m_wPort;
    Net_Protocol_Type m_nType;
};

#endif

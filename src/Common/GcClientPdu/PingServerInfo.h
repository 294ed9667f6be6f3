#ifndef PING_SERVER_INFO_H
#define PING_SERVER_INFO_H

#include "util/h/RtString.h"

// One ping server of an internet provider: the area label that the orientation passes on with
// the chosen server, and the address text ("host:port") that the speed ping connects to. On
// the wire the two strings follow in this order.
class PingServerInfo {
public:
    PingServerInfo() {}
    PingServerInfo(const CRtString& aLabel, const CRtString& aAddress)
        : m_strLabel(aLabel), m_strAddress(aAddress) {}

    bool operator==(const PingServerInfo& aOther) const {
        return m_strLabel == aOther.m_strLabel && m_strAddress == aOther.m_strAddress;
    }

    CRtString m_strLabel;
    CRtString m_strAddress;
};

#endif

#ifndef RT_PAIR_IP_PORT_H
#define RT_PAIR_IP_PORT_H

#include <cstddef>
#include <cstdint>

#include "util/framework/RtInetAddr.h"

// An IPv4 address (as the address object stores it, network byte order) and a port (host byte
// order): the key of a UDP endpoint by its local address, and of a UDP transport by its peer
// within one endpoint. A value.
class CRtPairIpPort {
public:
    explicit CRtPairIpPort(const CRtInetAddr& aAddr)
        : m_dwIp(aAddr.GetIpAddrIn4Bytes()), m_wPort(aAddr.GetPort()) {}

    bool operator==(const CRtPairIpPort& aRight) const {
        return m_dwIp == aRight.m_dwIp && m_wPort == aRight.m_wPort;
    }

    struct Hasher {
        size_t operator()(const CRtPairIpPort& aKey) const {
            return aKey.m_dwIp ^ (static_cast<uint32_t>(aKey.m_wPort) * 65537u);
        }
    };

private:
    uint32_t m_dwIp;
    uint16_t m_wPort;
};

#endif

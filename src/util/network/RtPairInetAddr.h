#ifndef RT_PAIR_INET_ADDR_H
#define RT_PAIR_INET_ADDR_H

#include <cstddef>
#include <cstdint>

#include "util/framework/RtInetAddr.h"

// The key of a UDP transport and of a reliable UDP connection: peer and local IPv4 address and
// port, each as the socket address holds it (network byte order). A value.
class CRtPairInetAddr {
public:
    CRtPairInetAddr() : m_dwIpPeer(0), m_wPortPeer(0), m_dwIpLocal(0), m_wPortLocal(0) {}
    CRtPairInetAddr(const CRtInetAddr& aPeer, const CRtInetAddr& aLocal)
        : m_dwIpPeer(aPeer.GetIpAddrIn4Bytes()),
          m_wPortPeer(NetworkPort(aPeer)),
          m_dwIpLocal(aLocal.GetIpAddrIn4Bytes()),
          m_wPortLocal(NetworkPort(aLocal)) {}

    bool operator==(const CRtPairInetAddr& aRight) const {
        return m_dwIpPeer == aRight.m_dwIpPeer && m_wPortPeer == aRight.m_wPortPeer &&
               m_dwIpLocal == aRight.m_dwIpLocal && m_wPortLocal == aRight.m_wPortLocal;
    }
    bool operator!=(const CRtPairInetAddr& aRight) const { return !(*this == aRight); }

    // The four fields folded together, then their upper bits folded down onto the lower ones.
    size_t Hash() const {
        int32_t x = static_cast<int32_t>(m_dwIpPeer ^ m_wPortPeer ^ m_dwIpLocal ^ m_wPortLocal);
        x ^= x >> 16;
        x ^= x >> 8;
        return static_cast<size_t>(static_cast<uint32_t>(x));
    }

    struct Hasher {
        size_t operator()(const CRtPairInetAddr& aKey) const { return aKey.Hash(); }
    };

private:
    static uint16_t NetworkPort(const CRtInetAddr& aAddr) {
        return reinterpret_cast<const sockaddr_in*>(aAddr.GetPtr())->sin_port;
    }

    uint32_t m_dwIpPeer;
    uint16_t m_wPortPeer;
    uint32_t m_dwIpLocal;
    uint16_t m_wPortLocal;
};

#endif

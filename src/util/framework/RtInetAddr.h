#ifndef RT_INET_ADDR_H
#define RT_INET_ADDR_H

#include <netinet/in.h>

#include "util/h/RtString.h"

// An IPv4 address and port, or a host name still to be resolved (then 0.0.0.0 with the name).
// It is resolved exactly when the host name is empty. A value: each copy belongs to one thread.
class CRtInetAddr {
public:
    // The address 0.0.0.0 port 0, for callers that have no local address.
    static const CRtInetAddr s_rtInetAddrNull;

    CRtInetAddr();
    explicit CRtInetAddr(const char* aIpAddrAndPort);
    CRtInetAddr(const char* aHostName, unsigned short aPort);

    // "host:port"; without a colon the port is 0. RT_ERROR_INVALID_ARG for null,
    // RT_ERROR_NOT_AVAILABLE for a host part of 256 characters or more (the address is then
    // unchanged); otherwise as Set(host, port).
    int Set(const char* aIpAddrAndPort);
    // RT_OK when the host is a dotted IPv4 text (or empty); else the result of TryResolve.
    int Set(const char* aHostName, unsigned short aPort);
    // RT_OK, or RT_ERROR_FAILURE when the text is not a dotted IPv4 address (nothing changes then).
    int SetIpAddrByString(const char* aIpAddr);
    int SetIpAddrBy4Bytes(unsigned aIpAddr, int aIsNetworkOrder = 1);
    int SetPort(unsigned short aPort);
    // Looks the held host name up in the resolver's cache, or starts its lookup: RT_OK when it
    // was cached (the address is then resolved), RT_ERROR_WOULD_BLOCK_IN_PROGRESS while a lookup
    // runs.
    int TryResolve();
    // Takes a socket address filled by a system call.
    void SetSockAddr(const sockaddr_in& aSockAddr);

    unsigned short GetPort() const;
    unsigned GetIpAddrIn4Bytes() const { return m_SockAddr.sin_addr.s_addr; }
    // The address family, 2 (AF_INET).
    int GetType() const { return m_SockAddr.sin_family; }
    CRtString GetHostName() const { return m_strHostName; }
    CRtString GetIpDisplayName() const;
    bool IsResolved() const { return m_strHostName.empty(); }

    const sockaddr* GetPtr() const { return reinterpret_cast<const sockaddr*>(&m_SockAddr); }
    int GetSize() const { return sizeof(m_SockAddr); }

    // Family, port and address; host names are not compared.
    bool operator==(const CRtInetAddr& aRight) const;

    // Only the four-part dotted decimal form; a null or empty text is 0.0.0.0.
    static bool IpAddrStringTo4Bytes(const char* aIpAddr, unsigned& aIpAddrOut);
    static CRtString IpAddr4BytesToString(unsigned aIpAddr);

private:
    sockaddr_in m_SockAddr;
    CRtString m_strHostName;
};

#endif

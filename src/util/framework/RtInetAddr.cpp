/*
 * Turns texts, host names and raw socket addresses into one IPv4 address and port. Both Set forms
 * end in the host and port version, which parses a dotted address directly or keeps the name and
 * asks the DNS manager for it. An empty host name is the mark of a resolved address, so the
 * setters that store an address also clear the name. Address and port are held in network byte
 * order and converted at the interface where needed.
 */
#include "util/framework/RtInetAddr.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>

#include "util/framework/RtDnsManager.h"
#include "util/framework/RtDnsRecord.h"
#include "util/h/RtDebug.h"

const CRtInetAddr CRtInetAddr::s_rtInetAddrNull;

namespace {
// The bytes two addresses are compared by: family, port and IPv4 address.
const size_t kComparedBytes = 8;
}  // namespace

CRtInetAddr::CRtInetAddr() {
    memset(&m_SockAddr, 0, sizeof(m_SockAddr));
    m_SockAddr.sin_family = AF_INET;
}

CRtInetAddr::CRtInetAddr(const char* aIpAddrAndPort) : CRtInetAddr() { Set(aIpAddrAndPort); }

CRtInetAddr::CRtInetAddr(const char* aHostName, unsigned short aPort) : CRtInetAddr() {
    Set(aHostName, aPort);
}

int CRtInetAddr::Set(const char* aIpAddrAndPort) {
    RT_ASSERTE_RETURN(aIpAddrAndPort, RT_ERROR_INVALID_ARG);
    char szBuf[256];
    const char* colon = strchr(aIpAddrAndPort, ':');
    size_t nAddrLen;
    unsigned short port = 0;
    if (colon) {
        nAddrLen = static_cast<size_t>(colon - aIpAddrAndPort);
        // strtoll saturates where atoi would overflow; the low 16 bits are the port either way.
        port = static_cast<unsigned short>(strtoll(colon + 1, nullptr, 10) & 0xffff);
    } else {
        RT_WARNING_TRACE("CRtInetAddr::Set, unknow aIpAddrAndPort=" << RtPeerText(aIpAddrAndPort));
        nAddrLen = strlen(aIpAddrAndPort);
    }
    // The host part may have 255 characters at most, leaving one byte for the terminator.
    RT_ASSERTE_RETURN((size_t)nAddrLen < sizeof(szBuf), RT_ERROR_NOT_AVAILABLE);
    memcpy(szBuf, aIpAddrAndPort, nAddrLen);
    szBuf[nAddrLen] = '\0';
    return Set(szBuf, port);
}

int CRtInetAddr::Set(const char* aHostName, unsigned short aPort) {
    memset(&m_SockAddr, 0, sizeof(m_SockAddr));
    m_SockAddr.sin_family = AF_INET;
    SetPort(aPort);
    unsigned ip = 0;
    if (IpAddrStringTo4Bytes(aHostName, ip)) return SetIpAddrBy4Bytes(ip, 1);
    m_strHostName = aHostName;
    return TryResolve();
}

int CRtInetAddr::SetIpAddrByString(const char* aIpAddr) {
    unsigned ip = 0;
    if (!IpAddrStringTo4Bytes(aIpAddr, ip)) {
        RT_WARNING_TRACE_THIS(
            "CRtInetAddr::SetIpAddrByString, not a dotted IPv4 address. aIpAddr=" << aIpAddr);
        return RT_ERROR_FAILURE;
    }
    return SetIpAddrBy4Bytes(ip, 1);
}

int CRtInetAddr::SetIpAddrBy4Bytes(unsigned aIpAddr, int aIsNetworkOrder) {
    // A host-order 0x7F000001 is swapped where needed so that it is stored as 127.0.0.1. The port
    // is left alone.
    m_SockAddr.sin_addr.s_addr = aIsNetworkOrder ? aIpAddr : htonl(aIpAddr);
    m_strHostName.clear();
    return RT_OK;
}

int CRtInetAddr::SetPort(unsigned short aPort) {
    m_SockAddr.sin_port = htons(aPort);
    return RT_OK;
}

int CRtInetAddr::TryResolve() {
    // Needs a stored host name; an address that is already resolved returns RT_OK without a
    // lookup.
    RT_ASSERTE_RETURN(!IsResolved(), RT_OK);
    CRtDnsManager* manager = CRtDnsManager::Instance();
    RT_ASSERTE_RETURN(manager, RT_ERROR_NULL_POINTER);
    CRtDnsRecord* record = nullptr;
    int rv = manager->AsyncResolve(record, m_strHostName, nullptr, 0, nullptr);
    if (rv == RT_OK && record) {
        // The record holds the address in network order, hence the 1. Storing it clears the name,
        // which makes this address resolved.
        SetIpAddrBy4Bytes(*record->begin(), 1);
        // Released last, because the iterator reads from memory inside the record.
        record->ReleaseReference();
    }
    // While a lookup is still running the name is kept, so a later call can try again.
    return rv;
}

void CRtInetAddr::SetSockAddr(const sockaddr_in& aSockAddr) {
    m_SockAddr = aSockAddr;
    m_strHostName.clear();
}

unsigned short CRtInetAddr::GetPort() const { return ntohs(m_SockAddr.sin_port); }

CRtString CRtInetAddr::GetIpDisplayName() const {
    if (!IsResolved()) return m_strHostName;
    return IpAddr4BytesToString(GetIpAddrIn4Bytes());
}

bool CRtInetAddr::operator==(const CRtInetAddr& aRight) const {
    // Leaves out the padding at the end of sockaddr_in, which may differ after SetSockAddr. Two
    // unresolved names with the same port compare equal, as both hold 0.0.0.0.
    return memcmp(&m_SockAddr, &aRight.m_SockAddr, kComparedBytes) == 0;
}

bool CRtInetAddr::IpAddrStringTo4Bytes(const char* aIpAddr, unsigned& aIpAddrOut) {
    aIpAddrOut = 0;
    if (!aIpAddr || !*aIpAddr) return true;
    in_addr addr;
    // inet_pton refuses shortened forms such as "10.1"; the output is then left at 0.
    if (inet_pton(AF_INET, aIpAddr, &addr) != 1) return false;
    aIpAddrOut = addr.s_addr;
    return true;
}

CRtString CRtInetAddr::IpAddr4BytesToString(unsigned aIpAddr) {
    char text[INET_ADDRSTRLEN] = {};
    in_addr addr;
    addr.s_addr = aIpAddr;
    inet_ntop(AF_INET, &addr, text, sizeof(text));
    return CRtString(text);
}

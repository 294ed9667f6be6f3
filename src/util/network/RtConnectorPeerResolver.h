#ifndef RT_CONNECTOR_PEER_RESOLVER_H
#define RT_CONNECTOR_PEER_RESOLVER_H

#include "util/framework/RtDnsManager.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtDebug.h"
#include "util/h/RtObserver.h"

// The host-name step of the direct connectors: a peer given by name is looked up in the
// resolver's cache, or its lookup is started with the connector as the observer, which the
// resolver tells on the connector's (network) thread.
//
// Used by one connector on the network thread.
class CRtConnectorPeerResolver {
public:
    enum { RESOLVED = 0, PENDING = 1, FAILED = -1 };

    // Log texts name the connector: aWrongIpText and aResolvedText start its two lines.
    CRtConnectorPeerResolver(const char* aWrongIpText, const char* aResolvedText)
        : m_pWrongIpText(aWrongIpText), m_pResolvedText(aResolvedText), m_bResolving(0) {}

    // RESOLVED with the address in Resolved(), PENDING until aObserver is told, or FAILED.
    int Resolve(const CRtInetAddr& aPeer, IRtObserver* aObserver) {
        m_addrResolve = aPeer;
        CRtDnsManager* dns = CRtDnsManager::Instance();
        CRtDnsRecord* record = nullptr;
        int rv = dns ? dns->AsyncResolve(record, aPeer.GetHostName(), aObserver)
                     : RT_ERROR_NOT_INITIALIZED;
        if (rv == RT_ERROR_WOULD_BLOCK_IN_PROGRESS) {
            m_bResolving = 1;
            return PENDING;
        }
        if (rv != RT_OK) return FAILED;
        unsigned dwIp = *record->begin();
        record->ReleaseReference();
        if (dwIp == 0xFFFFFFFFu || m_addrResolve.SetIpAddrBy4Bytes(dwIp, 1) != RT_OK) {
            RT_ERROR_TRACE(m_pWrongIpText << dwIp << " hostname=" << RtPeerText(aPeer.GetHostName())
                                          << " this=" << (const void*)aObserver);
            return FAILED;
        }
        Cancel(aObserver);
        RT_INFO_TRACE(m_pResolvedText << m_addrResolve.GetIpDisplayName()
                                      << " this=" << (const void*)aObserver);
        return RESOLVED;
    }

    // A connector's first step: RESOLVED with the address in aAddr, at once when aPeer carries
    // one; otherwise as Resolve, and aAddr is left alone unless the name was cached.
    int ResolvePeer(const CRtInetAddr& aPeer, IRtObserver* aObserver, CRtInetAddr& aAddr) {
        if (aPeer.IsResolved()) {
            aAddr = aPeer;
            return RESOLVED;
        }
        int rv = Resolve(aPeer, aObserver);
        if (rv == RESOLVED) aAddr = m_addrResolve;
        return rv;
    }

    // What a connector's Connect answers for a lookup that did not resolve at once: 0 while it
    // runs, -1 for a failure.
    static int ConnectResult(int aResolve) { return aResolve == PENDING ? 0 : -1; }

    // The lookup has ended: the resolver forgot the observer itself.
    void Done() { m_bResolving = 0; }
    void Cancel(IRtObserver* aObserver) {
        if (!m_bResolving) return;
        m_bResolving = 0;
        if (CRtDnsManager* dns = CRtDnsManager::Instance()) dns->CancelResolve(aObserver);
    }

    // The peer with its address once resolved, and with its name.
    const CRtInetAddr& Resolved() const { return m_addrResolve; }

private:
    const char* m_pWrongIpText;
    const char* m_pResolvedText;
    CRtInetAddr m_addrResolve;
    int m_bResolving;
};

#endif

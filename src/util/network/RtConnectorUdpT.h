#ifndef RT_CONNECTOR_UDP_T_H
#define RT_CONNECTOR_UDP_T_H

#include "util/framework/RtInetAddr.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtObserver.h"
#include "util/h/RtReactor.h"
#include "util/h/RtTimeValue.h"
#include "util/h/RtTimerQueueBase.h"
#include "util/network/RtConnectorInternal.h"
#include "util/network/RtConnectorPeerResolver.h"
#include "util/network/RtUdpEndpointManager.h"

// A UDP "connect": the endpoint manager gives a transport to the peer on the endpoint of the
// local address, and the connector hands it over at the next timer check. A transport not yet
// handed over is disconnected by Close, so an abandoned attempt leaves nothing in the endpoint.
//
// Lives on the network thread; every call and callback happens there.
template <class OwnerType, class TransportType, class SocketType>
class CRtConnectorUdpT : public IRtConnectorInternal, public IRtTimerHandler, public IRtObserver {
public:
    CRtConnectorUdpT(IRtReactor* aReactor, OwnerType& aOwner)
        : m_pReactor(aReactor),
          m_Owner(aOwner),
          m_pTransport(nullptr),
          m_Resolver("CRtConnectorUdpT::Connect, wrong ip addr from DNS, dwIp=",
                     "CRtConnectorUdpT::Connect, resolved ip="),
          m_pEndpointManager(CRtUdpEndpointManager::Instance()) {}
    ~CRtConnectorUdpT() override { Close(); }

    int Connect(const CRtInetAddr& aAddrPeer, CRtInetAddr* aAddrLocal) override {
        if (aAddrLocal) m_addrLocal = *aAddrLocal;
        CRtInetAddr peer;
        int resolved = m_Resolver.ResolvePeer(aAddrPeer, this, peer);
        if (resolved != CRtConnectorPeerResolver::RESOLVED)
            return CRtConnectorPeerResolver::ConnectResult(resolved);
        if (!m_pEndpointManager ||
            m_pEndpointManager->Connect(peer, aAddrLocal, m_pTransport) != RT_OK) {
            m_pTransport = nullptr;
            return -1;
        }
        m_pReactor->ScheduleTimer(this, nullptr, CRtTimeValue::s_tvZero, 1);
        return 0;
    }

    int Close() override {
        m_pReactor->CancelTimer(this);
        if (m_pTransport) {
            TransportType* transport = m_pTransport;
            m_pTransport = nullptr;
            transport->Disconnect(RT_OK);
        }
        m_Resolver.Cancel(this);
        return 0;
    }

    void OnTimeout(const CRtTimeValue& /*aCurTime*/, void* /*aArg*/) override {
        TransportType* transport = m_pTransport;
        m_pTransport = nullptr;
        if (transport) m_Owner.OnConnectIndication(RT_OK, transport, this);
    }

    int OnObserve(const char* /*aTopic*/, void* aData) override {
        m_Resolver.Done();
        if (*static_cast<int*>(aData) == 0) {
            CRtInetAddr resolved = m_Resolver.Resolved();
            int rv = Connect(resolved, &m_addrLocal);
            if (rv != -1) return rv;
        }
        Close();
        m_Owner.OnConnectIndication(RT_ERROR_NETWORK_DNS_FAILURE, nullptr, this);
        return 0;
    }

private:
    IRtReactor* m_pReactor;
    OwnerType& m_Owner;
    TransportType* m_pTransport;  // the endpoint's until handed over
    CRtConnectorPeerResolver m_Resolver;
    CRtInetAddr m_addrLocal;
    CRtUdpEndpointManager* m_pEndpointManager;
};

#endif

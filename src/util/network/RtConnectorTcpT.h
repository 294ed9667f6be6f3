#ifndef RT_CONNECTOR_TCP_T_H
#define RT_CONNECTOR_TCP_T_H

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

#include "util/framework/RtErrnoGuard.h"
#include "util/framework/RtInetAddr.h"
#include "util/framework/RtIpcSap.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtDebug.h"
#include "util/h/RtEventHandler.h"
#include "util/h/RtObserver.h"
#include "util/h/RtReactor.h"
#include "util/network/RtConnectorInternal.h"
#include "util/network/RtConnectorPeerResolver.h"
#include "util/network/RtSystemErrorInfo.h"

// A non-blocking TCP connect watched by the reactor, for the owner that receives the connected
// transport: the connector wrapper (direct TCP) or the SOCKS connector (the way to its proxy). A
// peer given by host name is resolved first through the resolver, which tells this connector on
// the network thread. One attempt at a time; Close ends it in any state.
//
// Lives on the network thread; every call and callback happens there.
template <class OwnerType, class TransportType, class SocketType>
class CRtConnectorTcpT : public IRtEventHandler, public IRtConnectorInternal, public IRtObserver {
public:
    CRtConnectorTcpT(IRtReactor* aReactor, OwnerType& aOwner)
        : m_pReactor(aReactor),
          m_Owner(aOwner),
          m_pTransport(nullptr),
          m_Resolver("CRtConnectorTcpT::Connect, wrong ip addr from DSN, dwIp=",
                     "CRtConnectorTcpT::Connect, resolved ip=") {}
    ~CRtConnectorTcpT() override { Close(); }

    int GetHandle() const override {
        RT_ASSERTE_RETURN(m_pTransport, RT_INVALID_HANDLE);
        return m_pTransport->GetHandle();
    }

    int Connect(const CRtInetAddr& aAddrPeer, CRtInetAddr* aAddrLocal) override {
        if (aAddrLocal) m_addrLocal = *aAddrLocal;
        CRtInetAddr peer;
        int resolved = m_Resolver.ResolvePeer(aAddrPeer, this, peer);
        if (resolved != CRtConnectorPeerResolver::RESOLVED)
            return CRtConnectorPeerResolver::ConnectResult(resolved);

        RT_ASSERTE_RETURN(!m_pTransport, -1);
        m_pTransport = new TransportType(m_pReactor);
        int rv = Connect_i(peer);
        if (rv == -1) return -1;
        if (rv == 1) return 0;
        RT_WARNING_TRACE_THIS("CRtConnectorTcpT::Connect, connect return 0.");
        // Reported from OnOutput all the same, never from inside the caller's connect.
        return m_pReactor->NotifyHandler(this, CONNECT_MASK);
    }

    int Close() override {
        if (m_pTransport) {
            if (m_pTransport->GetHandle() != RT_INVALID_HANDLE)
                m_pReactor->RemoveHandler(this, ALL_EVENTS_MASK);
            delete m_pTransport;
            m_pTransport = nullptr;
        }
        m_Resolver.Cancel(this);
        return 0;
    }

    // The connecting socket became writable (or failed).
    int OnOutput(int /*aFd*/) override {
        if (!m_pTransport) return 0;
        int err = 0;
        int len = sizeof(err);
        if (m_pTransport->GetPeer().GetOption(SOL_SOCKET, SO_ERROR, &err, &len) == -1 || err) {
            if (err) errno = err;
            return Fail(RT_ERROR_NETWORK_SOCKET_ERROR);
        }
        CRtInetAddr local;
        m_pTransport->GetOption(RT_OPT_TRANSPORT_LOCAL_ADDR, &local);
        RT_INFO_TRACE_THIS("CRtConnectorTcpT::OnOutput, localip="
                           << local.GetIpDisplayName() << " port=" << local.GetPort() << " fd="
                           << m_pTransport->GetHandle() << " trpt=" << (const void*)m_pTransport);
        // Until its new owner opens it, nobody watches the socket: this connector may be gone
        // by then.
        m_pReactor->RemoveHandler(this, ALL_EVENTS_MASK);
        TransportType* transport = m_pTransport;
        m_pTransport = nullptr;
        // The owner may delete this connector inside the call.
        m_Owner.OnConnectIndication(RT_OK, transport, this);
        return 0;
    }

    int OnClose(int /*aFd*/, MASK /*aMask*/) override {
        return Fail(RT_ERROR_NETWORK_SOCKET_ERROR);
    }

    int OnObserve(const char* /*aTopic*/, void* aData) override {
        m_Resolver.Done();
        if (*static_cast<int*>(aData) == 0) {
            CRtInetAddr resolved = m_Resolver.Resolved();
            int rv = Connect(resolved, &m_addrLocal);
            if (rv != -1) return rv;
        }
        return Fail(RT_ERROR_NETWORK_DNS_FAILURE);
    }

private:
    // -1 failed, 1 in progress, 0 connected at once.
    int Connect_i(const CRtInetAddr& aPeer) {
        SocketType& socket = m_pTransport->GetPeer();
        bool bind = !(m_addrLocal == CRtInetAddr::s_rtInetAddrNull);
        // With the address-reuse option on both, a listener may take this connection's own
        // local address, as the shared-data peer listener does; the kernel still refuses a
        // second listener there and any socket that does not ask for reuse.
        const int reuseAddress = 1;
        int rv = bind ? socket.Open(AF_INET, reuseAddress, m_addrLocal)
                      : socket.Open(AF_INET, reuseAddress);
        if (rv == -1) {
            CRtErrnoGuard keep;
            RT_ERROR_TRACE_THIS("CRtConnectorTcpT::Connect_i, Open() failed! laddr="
                                << m_addrLocal.GetIpDisplayName() << " lport="
                                << m_addrLocal.GetPort() << " err=" << RtGetSystemErrorInfo(errno));
            return -1;
        }
        if (socket.Enable(RT_IPC_SAP::NON_BLOCK) == -1) {
            CRtErrnoGuard keep;
            RT_ERROR_TRACE_THIS("CRtConnectorTcpT::Connect_i, Enable(NON_BLOCK) failed! err="
                                << RtGetSystemErrorInfo(errno));
            return -1;
        }
        RT_INFO_TRACE_THIS("CRtConnectorTcpT::Connect_i, addr=" << aPeer.GetIpDisplayName()
                                                                << " port=" << aPeer.GetPort()
                                                                << " fd=" << socket.GetHandle());
        if (m_pReactor->RegisterHandler(this, CONNECT_MASK) != RT_OK) return -1;
        rv = ::connect(socket.GetHandle(), aPeer.GetPtr(), static_cast<socklen_t>(aPeer.GetSize()));
        if (rv == 0) return 0;
        if (errno == EINPROGRESS || errno == EAGAIN) return 1;
        CRtErrnoGuard keep;
        RT_ERROR_TRACE_THIS("CRtConnectorTcpT::Connect_i, connect() failed! addr="
                            << aPeer.GetIpDisplayName() << " port=" << aPeer.GetPort()
                            << "err=" << RtGetSystemErrorInfo(errno));
        return -1;
    }

    // Closes the attempt, then reports; the owner may delete this connector inside the call.
    int Fail(int aReason) {
        Close();
        m_Owner.OnConnectIndication(aReason, nullptr, this);
        return 0;
    }

    IRtReactor* m_pReactor;
    OwnerType& m_Owner;
    TransportType* m_pTransport;
    CRtConnectorPeerResolver m_Resolver;
    CRtInetAddr m_addrLocal;
};

#endif

#ifndef RT_CONNECTOR_PROXY_T_H
#define RT_CONNECTOR_PROXY_T_H

#include <unistd.h>

#include <cerrno>
#include <new>

#include "util/framework/RtInetAddr.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtDebug.h"
#include "util/h/RtReactor.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtConnectorHttpProxyT.h"
#include "util/network/RtConnectorInternal.h"
#include "util/network/RtConnectorSocksProxyT.h"
#include "util/network/RtHttpProxyInfo.h"
#include "util/network/RtHttpProxyInfoGetter.h"
#include "util/network/RtHttpProxyManager.h"
#include "util/network/RtProxyManagerObserver.h"
#include "util/network/RtSystemErrorInfo.h"
#include "util/network/RtTunnelTransportT.h"

// The connector of TCP through a proxy: asks the proxy manager which proxy serves the target,
// opens a tunnel through it with the HTTP CONNECT or the SOCKS sub-connector, and hands its
// owner a fresh transport that owns the tunnel's socket, names the target as its peer and
// first delivers what came behind the proxy's reply. A failed proxy (other than one that
// refused with a server error) makes the manager move on to its next choice for the next
// attempt. A manager that answers later is waited for as its observer.
//
// Lives on the network thread; the manager's late notification is carried there.
template <class OwnerType, class TransportType, class SocketType>
class CRtConnectorProxyT : public IRtConnectorInternal, public CRtProxyManagerObserver::ISink {
public:
    typedef CRtConnectorHttpProxyT<CRtConnectorProxyT, TransportType, SocketType> HttpConnector;
    typedef CRtConnectorSocksProxyT<CRtConnectorProxyT, TransportType, SocketType> SocksConnector;

    // Immediate failures of one Connect go on to the next proxy at most this often.
    static const int kMaxPasses = 8;

    CRtConnectorProxyT(IRtReactor* aReactor, OwnerType& aOwner)
        : m_pReactor(aReactor),
          m_Owner(aOwner),
          m_HttpConnector(aReactor, *this),
          m_SocksConnector(aReactor, *this),
          m_pProxyManager(CRtHttpProxyManager::Instance()) {}
    ~CRtConnectorProxyT() override { Close(); }

    int Connect(const CRtInetAddr& aAddrPeer, CRtInetAddr* /*aAddrLocal*/) override {
        StopObserving();
        m_addrTarget = aAddrPeer;
        m_pProxyInfo = nullptr;
        if (!m_pProxyManager) return -1;
        CRtString host = m_addrTarget.GetIpDisplayName();
        unsigned short port = m_addrTarget.GetPort();
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            // Observing before asking: a source that answers "later" may give its answer on
            // another thread, or even inside the question, before the "later" reaches here, and
            // the manager tells only the observers it has at that moment.
            if (!StartObserving()) return -1;
            CRtHttpProxyInfo* record = nullptr;
            int rv = m_pProxyManager->GetProxyInfo(host, port, record);
            if (rv == IRtHttpProxyInfoGetter::RESULT_LATER) return 0;
            StopObserving();
            if (rv != IRtHttpProxyInfoGetter::RESULT_RECORD) {
                RT_WARNING_TRACE_THIS("CRtConnectorProxyT::Connect, GetProxyInfo() none. addr="
                                      << host << " port=" << port);
                return -1;
            }
            if (!record) {
                RT_WARNING_TRACE_THIS(
                    "CRtConnectorProxyT::Connect, as a proxy connector, we don't support "
                    "\"DIRECT\"!");
                return -1;
            }
            m_pProxyInfo = record;
            record->ReleaseReference();
            IRtConnectorInternal* sub = nullptr;
            if (record->GetProxyType() > CRtHttpProxyInfo::PROXY_TYPE_HTTPS) {
                m_SocksConnector.SetProxyInfo(record);
                sub = &m_SocksConnector;
            } else {
                m_HttpConnector.SetProxyInfo(record);
                sub = &m_HttpConnector;
            }
            if (sub->Connect(m_addrTarget, nullptr) == 0) return 0;
            sub->Close();
            m_pProxyInfo = nullptr;
            // RT_OK: every proxy was tried, and the manager starts again from the first.
            if (m_pProxyManager->ClearCacheProxy(host, port) != RT_ERROR_FOUND) return -1;
        }
        return -1;
    }

    int Close() override {
        m_pProxyInfo = nullptr;
        m_HttpConnector.Close();
        m_SocksConnector.Close();
        StopObserving();
        return 0;
    }

    // The proxy manager has its answer.
    void OnProxyAnswer() override {
        m_pObserver = nullptr;
        if (Connect(m_addrTarget, nullptr) != -1) return;
        Close();
        m_Owner.OnConnectIndication(RT_ERROR_NETWORK_PROXY_LATE_FAILURE, nullptr, this);
    }

    // From the sub-connectors: RT_OK with the transport to the proxy and what came behind its
    // reply, or a failure without transport.
    int OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtConnectorInternal* aSub,
                            const CRtString& aFirstData = CRtString()) {
        CRtAutoPtr<IRtTransport> held(aTrpt);
        int reason = aReason;
        if (aReason == RT_OK) {
            int alive = 0;
            if (aTrpt && aTrpt->GetOption(RT_OPT_TRANSPORT_ALIVE, &alive) == RT_OK && alive)
                return HandOver(
                    aTrpt, aFirstData,
                    aSub == &m_SocksConnector ? m_SocksConnector.GetTarget() : m_addrTarget);
            RT_ERROR_TRACE_THIS(
                "CRtConnectorProxyT::OnConnectIndication, transport isn't alive! err="
                << RtGetSystemErrorInfo(errno));
            if (aTrpt) aTrpt->Disconnect(0);
            reason = RT_ERROR_NETWORK_SOCKET_ERROR;
        }
        Close();
        if (aReason != RT_OK && aReason != RT_ERROR_NETWORK_PROXY_REFUSED && m_pProxyManager)
            m_pProxyManager->ClearCacheProxy(m_addrTarget.GetIpDisplayName(),
                                             m_addrTarget.GetPort());
        m_Owner.OnConnectIndication(reason, nullptr, this);
        return 0;
    }

private:
    bool StartObserving() {
        if (m_pObserver.Get()) return true;
        m_pObserver = CRtProxyManagerObserver::Register(this, m_pReactor);
        if (!m_pObserver.Get()) return false;
        m_pObserver->ReleaseReference();
        return true;
    }

    // An answer told meanwhile is dropped on its way: its delivery comes on the network thread,
    // after this.
    void StopObserving() {
        if (!m_pObserver.Get()) return;
        m_pObserver->Unregister();
        m_pObserver = nullptr;
    }

    // aTarget: as far as known here, resolved; an HTTP proxy resolves a name itself.
    int HandOver(IRtTransport* aTrpt, const CRtString& aFirstData, CRtInetAddr aTarget) {
        int handle = RT_INVALID_HANDLE;
        aTrpt->GetOption(RT_OPT_TRANSPORT_HANDLE, &handle);
        int none = RT_INVALID_HANDLE;
        aTrpt->SetOption(RT_OPT_TRANSPORT_HANDLE, &none);
        aTrpt->Disconnect(0);
        CRtTunnelTransportT<TransportType>* tunnel =
            new (std::nothrow) CRtTunnelTransportT<TransportType>(m_pReactor, aFirstData);
        if (!tunnel) {
            ::close(handle);
            Close();
            m_Owner.OnConnectIndication(RT_ERROR_OUT_OF_MEMORY, nullptr, this);
            return 0;
        }
        tunnel->GetPeer().SetHandle(handle);
        tunnel->SetOption(RT_OPT_TRANSPORT_PEER_ADDR, &aTarget);
        m_Owner.OnConnectIndication(RT_OK, tunnel, this);
        return 0;
    }

    IRtReactor* m_pReactor;
    OwnerType& m_Owner;
    HttpConnector m_HttpConnector;
    SocksConnector m_SocksConnector;
    CRtAutoPtr<CRtHttpProxyInfo> m_pProxyInfo;
    CRtInetAddr m_addrTarget;
    CRtHttpProxyManager* const m_pProxyManager;
    // While the manager's answer comes later.
    CRtAutoPtr<CRtProxyManagerObserver> m_pObserver;
};

#endif

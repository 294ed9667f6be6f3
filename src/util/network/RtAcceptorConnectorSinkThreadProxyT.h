#ifndef RT_ACCEPTOR_CONNECTOR_SINK_THREAD_PROXY_T_H
#define RT_ACCEPTOR_CONNECTOR_SINK_THREAD_PROXY_T_H

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtDebug.h"
#include "util/h/RtEventDeleteT.h"
#include "util/network/RtEventOnConnectIndication.h"
#include "util/framework/RtThread.h"
#include "util/h/RtThreadInterface.h"
#include "util/framework/RtThreadManager.h"
#include "util/network/RtTransportThreadProxy.h"

// The sink part of a connector or acceptor thread proxy: the real connector or acceptor reports
// to it on the network thread, and it passes the outcome on to the user thread, with the
// transport wrapped for use there. The proxy is made the transport's sink in the same step that
// posts the indication, so the indication reaches the user thread before any data. It also
// holds what both proxies do alike with their two threads: choosing them and dying on the
// network one.
//
// OwnerType gives GetNetworkThread(), GetUserThread(), GetConnType() and IsConnector(), and what
// CEventOnConnectIndication needs. The user sink is set and read on the user thread only.
template <class OwnerType>
class CRtAcceptorConnectorSinkThreadProxyT : public IRtAcceptorConnectorSink {
public:
    explicit CRtAcceptorConnectorSinkThreadProxyT(OwnerType* aOwner)
        : m_pUserSink(nullptr), m_pOwner(aOwner) {}

    // Network thread.
    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* /*aRequestId*/) override {
        CRtTransportThreadProxy* proxy = nullptr;
        if (aReason == RT_OK) {
            proxy = new CRtTransportThreadProxy(aTrpt, m_pOwner->GetNetworkThread(),
                                                m_pOwner->GetUserThread(), m_pOwner->GetConnType());
            aReason = aTrpt->OpenWithSink(proxy);
            if (aReason != RT_OK) {
                delete proxy;
                proxy = nullptr;
            }
        }
        if (aReason != RT_OK && !m_pOwner->IsConnector()) {
            RT_WARNING_TRACE(
                "CRtAcceptorConnectorSinkThreadProxyT::OnConnectIndication, It's acceptor, don't "
                "callback.");
            return;
        }
        IRtEventQueue* queue = m_pOwner->GetUserThread()->GetEventQueue();
        IRtEvent* event =
            new CEventOnConnectIndication<OwnerType>(m_pOwner, aReason, proxy, m_pOwner);
        // A refused event is destroyed with its transport proxy: nobody is left to tell.
        if (queue)
            queue->PostEvent(event, IRtEventQueue::EPRIORITY_NORMAL);
        else
            event->OnDestorySelf();
    }

    void ResetSink(IRtAcceptorConnectorSink* aSink) { m_pUserSink = aSink; }
    IRtAcceptorConnectorSink* GetUserSink() const { return m_pUserSink; }

protected:
    // Null threads mean the network thread and the calling thread.
    static void DefaultThreads(CRtThread*& aNetworkThread, CRtThread*& aUserThread) {
        CRtThreadManager* manager = CRtThreadManager::Instance();
        if (!aNetworkThread && manager)
            aNetworkThread = manager->GetThread(CRtThreadManager::TT_NETWORK);
        if (!aUserThread && manager) aUserThread = manager->GetThread(CRtThreadManager::TT_CURRENT);
    }

    // For the owner's last release: the real connector or acceptor belongs to the network
    // thread, and so does the proxy's end.
    void DeleteOwnerOnNetworkThread() {
        CRtThread* network = m_pOwner->GetNetworkThread();
        if (network && !CRtThreadManager::IsEqualCurrentThread(network->GetThreadId())) {
            (new CRtEventDeleteT<OwnerType>(m_pOwner))->Launch(network);
            return;
        }
        delete m_pOwner;
    }

    IRtAcceptorConnectorSink* m_pUserSink;
    OwnerType* m_pOwner;
};

#endif

#ifndef RT_ACCEPTOR_CONNECTOR_SINK_THREAD_PROXY_T_H
#define RT_ACCEPTOR_CONNECTOR_SINK_THREAD_PROXY_T_H

#include <memory>

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtDebug.h"
#include "util/h/RtEventDeleteT.h"
#include "util/h/RtOwnerThread.h"
#include "util/network/RtEventOnConnectIndication.h"
#include "util/framework/RtThread.h"
#include "util/h/RtThreadInterface.h"
#include "util/framework/RtThreadManager.h"
#include "util/network/RtTransportThreadProxy.h"
#include "util/network/RtUserThreadGate.h"

// The sink part of a connector or acceptor thread proxy: the real connector or acceptor reports
// to it on the network thread, and it passes the outcome on to the user thread, with the
// transport wrapped for use there. The proxy is made the transport's sink in the same step that
// posts the indication, so the indication reaches the user thread before any data. It also
// holds what both proxies do alike with their two threads: choosing them and dying on the
// network one.
//
// OwnerType gives GetNetworkThread(), GetUserThread(), GetConnType(), IsConnector() and
// GetReference(), and what CEventOnConnectIndication needs. The user sink is set and read on the
// user thread only; the attempt number on the network thread only; the gate on both.
template <class OwnerType>
class CRtAcceptorConnectorSinkThreadProxyT : public IRtAcceptorConnectorSink {
public:
    explicit CRtAcceptorConnectorSinkThreadProxyT(OwnerType* aOwner)
        : m_pUserSink(nullptr), m_pOwner(aOwner), m_nAttempt_n(0) {}

    // Network thread. Everything from the wrapping to the post happens inside the gate, so a
    // cancel or stop on the user thread either comes first and nothing is made, or waits until
    // the indication is queued on a thread that still exists.
    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* /*aRequestId*/) override {
        if (CRtThread* network = m_pOwner->GetNetworkThread())
            RT_ASSERTE_OWNER_THREAD(network->GetThreadId());
        // The post may end this proxy (a refused event releases it); keep the gate and touch
        // nothing of the proxy afterwards.
        std::shared_ptr<CRtUserThreadGate> gate = m_pGate;
        OwnerType* owner = m_pOwner;
        RtResult rv = gate->Post(
            m_nAttempt_n, [=]() -> IRtEvent* { return MakeIndication(owner, aReason, aTrpt); });
        if (rv == RT_ERROR_NOT_INITIALIZED)
            RT_INFO_TRACE("CRtAcceptorConnectorSinkThreadProxyT::OnConnectIndication, cancelled "
                          "or stopped, dropped. reason="
                          << aReason << " proxy=" << (const void*)owner);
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

    // The owner's constructor, once its user thread is known.
    void MakeGate(CRtThread* aUserThread) {
        m_pGate = std::make_shared<CRtUserThreadGate>(aUserThread);
    }

    // Network thread: the attempt whose outcome the real connector or acceptor now reports.
    void SetAttempt_n(unsigned aAttempt) { m_nAttempt_n = aAttempt; }

    // For the owner's last release, on any thread: the real connector or acceptor belongs to
    // the network thread, and so does the proxy's end. An indication being made at this moment
    // may have taken a reference again; then its release ends the proxy instead. Even on the
    // network thread the delete waits for the loop: the release may come from inside the real
    // connector's own callback.
    void DeleteOwnerOnNetworkThread() {
        if (!m_pGate->CloseForGood([this] { return m_pOwner->GetReference() == 0; })) return;
        CRtThread* network = m_pOwner->GetNetworkThread();
        if (network) {
            (new CRtEventDeleteT<OwnerType>(m_pOwner))->Launch(network);
            return;
        }
        delete m_pOwner;
    }

    IRtAcceptorConnectorSink* m_pUserSink;
    OwnerType* m_pOwner;
    std::shared_ptr<CRtUserThreadGate> m_pGate;

private:
    // Inside the gate: wraps the transport for the user thread and makes the event; null when
    // an acceptor has nothing to tell.
    static IRtEvent* MakeIndication(OwnerType* aOwner, int aReason, IRtTransport* aTrpt) {
        CRtTransportThreadProxy* proxy = nullptr;
        if (aReason == RT_OK) {
            proxy = new CRtTransportThreadProxy(aTrpt, aOwner->GetNetworkThread(),
                                                aOwner->GetUserThread(), aOwner->GetConnType());
            aReason = aTrpt->OpenWithSink(proxy);
            if (aReason != RT_OK) {
                delete proxy;
                proxy = nullptr;
            }
        }
        if (aReason != RT_OK && !aOwner->IsConnector()) {
            RT_WARNING_TRACE(
                "CRtAcceptorConnectorSinkThreadProxyT::OnConnectIndication, It's acceptor, don't "
                "callback.");
            return nullptr;
        }
        // A refused event is destroyed with its transport proxy: nobody is left to tell.
        return new CEventOnConnectIndication<OwnerType>(aOwner, aReason, proxy, aOwner);
    }

    unsigned m_nAttempt_n;
};

#endif

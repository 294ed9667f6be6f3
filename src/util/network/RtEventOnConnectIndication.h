#ifndef RT_EVENT_ON_CONNECT_INDICATION_H
#define RT_EVENT_ON_CONNECT_INDICATION_H

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtDebug.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtUtilTemplates.h"

// Carries a connect indication from the network thread to a thread proxy's user thread. A
// proxy stopped in the meantime drops it and closes the transport; otherwise the proxy's
// SetStopFlag() runs before the user's sink hears of it, so that a connector delivers at most
// once (an acceptor's SetStopFlag leaves it listening).
//
// Made on the network thread, fired and destroyed on the user thread.
template <class OwnerType>
class CEventOnConnectIndication : public IRtEvent {
public:
    CEventOnConnectIndication(OwnerType* aOwner, int aReason, IRtTransport* aTrpt,
                              IRtAcceptorConnectorId* aRequestId)
        : m_pOwner(aOwner), m_nReason(aReason), m_pTransport(aTrpt), m_pRequestId(aRequestId) {}

    RtResult OnEventFire() override {
        if (m_pOwner->IsFlagStopped()) {
            RT_WARNING_TRACE_THIS(
                "CRtAcceptorConnectorSinkThreadProxyT::CEventOnConnectIndication::OnEventFire, "
                "stopped. m_pOwnerThreadProxy="
                << (const void*)m_pOwner.Get());
            if (m_pTransport.Get()) m_pTransport->Disconnect(RT_ERROR_NOT_INITIALIZED);
            return RT_OK;
        }
        IRtAcceptorConnectorSink* sink = m_pOwner->GetUserSink();
        m_pOwner->SetStopFlag();
        if (!sink) return RT_ERROR_NULL_POINTER;
        sink->OnConnectIndication(m_nReason, m_pTransport.Get(), m_pRequestId);
        return RT_OK;
    }

private:
    CRtAutoPtr<OwnerType> m_pOwner;
    int m_nReason;
    // The only reference until the user's sink takes its own.
    CRtAutoPtr<IRtTransport> m_pTransport;
    IRtAcceptorConnectorId* m_pRequestId;
};

#endif

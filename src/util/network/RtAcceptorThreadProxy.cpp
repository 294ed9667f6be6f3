#include "util/network/RtAcceptorThreadProxy.h"

#include "util/framework/RtThread.h"
#include "util/h/RtDebug.h"
#include "util/h/RtOwnerThread.h"
#include "util/network/RtConnectionManager.h"

namespace {
class CEventStartListen : public IRtEvent {
public:
    CEventStartListen(CRtAcceptorThreadProxy* aOwner, unsigned aAttempt,
                      const CRtInetAddr& aAddrListen)
        : m_pOwner(aOwner), m_nAttempt(aAttempt), m_addrListen(aAddrListen) {}
    RtResult OnEventFire() override { return m_pOwner->StartListen_n(m_nAttempt, m_addrListen); }

private:
    CRtAutoPtr<CRtAcceptorThreadProxy> m_pOwner;
    unsigned m_nAttempt;
    CRtInetAddr m_addrListen;
};

class CEventStopListen : public IRtEvent {
public:
    CEventStopListen(CRtAcceptorThreadProxy* aOwner, int aReason)
        : m_pOwner(aOwner), m_nReason(aReason) {}
    RtResult OnEventFire() override { return m_pOwner->StopListen_n(m_nReason); }

private:
    CRtAutoPtr<CRtAcceptorThreadProxy> m_pOwner;
    int m_nReason;
};
}  // namespace

CRtAcceptorThreadProxy::CRtAcceptorThreadProxy(uint32_t aType, CRtThread* aNetworkThread,
                                               CRtThread* aUserThread)
    : CRtAcceptorConnectorSinkThreadProxyT<CRtAcceptorThreadProxy>(this),
      m_pThreadUser(aUserThread),
      m_pThreadNetwork(aNetworkThread),
      m_dwType(aType) {
    DefaultThreads(m_pThreadNetwork, m_pThreadUser);
    MakeGate(m_pThreadUser);
}

CRtAcceptorThreadProxy::~CRtAcceptorThreadProxy() { m_pAcceptorActual = nullptr; }

uint32_t CRtAcceptorThreadProxy::AddReference() {
    return CRtReferenceControlT<CRtMutexThread>::AddReference();
}

uint32_t CRtAcceptorThreadProxy::ReleaseReference() {
    return CRtReferenceControlT<CRtMutexThread>::ReleaseReference();
}

RtResult CRtAcceptorThreadProxy::StartListen(IRtAcceptorConnectorSink* aSink,
                                             const CRtInetAddr& aAddrListen) {
    RT_ASSERTE_RETURN(CRtStopFlag::IsFlagStopped(), RT_ERROR_ALREADY_INITIALIZED);
    RT_ASSERTE_RETURN(aSink, RT_ERROR_INVALID_ARG);
    // Without a framework thread of its own the caller could not be told.
    RT_ASSERTE_RETURN(m_pThreadUser, RT_ERROR_NOT_INITIALIZED);
    RT_ASSERTE_OWNER_THREAD(m_pThreadUser->GetThreadId());
    IRtEventQueue* queue = m_pThreadNetwork ? m_pThreadNetwork->GetEventQueue() : nullptr;
    RT_ASSERTE_RETURN(queue, RT_ERROR_NOT_INITIALIZED);

    ResetSink(aSink);
    // Open before the real acceptor listens: it may accept before the send returns.
    unsigned attempt = m_pGate->Open();
    // The network thread never sends back to this thread, so waiting here cannot deadlock.
    RtResult rv = queue->SendEvent(new CEventStartListen(this, attempt, aAddrListen));
    if (rv != RT_OK) {
        RT_WARNING_TRACE_THIS("CRtAcceptorThreadProxy::StartListen, SendEvent() failed. rv=" << rv);
        m_pGate->Close();
        ResetSink(nullptr);
        return rv;
    }
    SetStartFlag();
    return RT_OK;
}

RtResult CRtAcceptorThreadProxy::StopListen(int aReason) {
    if (m_pThreadUser) RT_ASSERTE_OWNER_THREAD(m_pThreadUser->GetThreadId());
    if (CRtStopFlag::IsFlagStopped()) return RT_OK;
    CRtStopFlag::SetStopFlag();
    ResetSink(nullptr);
    // At once: what the real acceptor takes before the posted stop runs must not reach this
    // thread, which may end as soon as this returns.
    m_pGate->Close();
    IRtEventQueue* queue = m_pThreadNetwork ? m_pThreadNetwork->GetEventQueue() : nullptr;
    RT_ASSERTE_RETURN(queue, RT_ERROR_NOT_INITIALIZED);
    return queue->PostEvent(new CEventStopListen(this, aReason), IRtEventQueue::EPRIORITY_NORMAL);
}

RtResult CRtAcceptorThreadProxy::StartListen_n(unsigned aAttempt, const CRtInetAddr& aAddrListen) {
    RT_ASSERTE_OWNER_THREAD(m_pThreadNetwork->GetThreadId());
    SetAttempt_n(aAttempt);
    RtResult rv = CRtConnectionManager::Instance()->CreateConnectionServer(
        m_dwType, m_pAcceptorActual.ParaOut());
    if (rv != RT_OK) {
        RT_ERROR_TRACE_THIS(
            "CEventStartListen::OnEventFire, can't create acceptor in the network thread. rv="
            << rv);
        return rv;
    }
    rv = m_pAcceptorActual->StartListen(this, aAddrListen);
    if (rv != RT_OK) m_pAcceptorActual = nullptr;
    return rv;
}

RtResult CRtAcceptorThreadProxy::StopListen_n(int aReason) {
    RT_ASSERTE_OWNER_THREAD(m_pThreadNetwork->GetThreadId());
    if (!m_pAcceptorActual.Get()) return RT_ERROR_NULL_POINTER;
    RtResult rv = m_pAcceptorActual->StopListen(aReason);
    m_pAcceptorActual = nullptr;
    return rv;
}

void CRtAcceptorThreadProxy::OnReferenceDestory() { DeleteOwnerOnNetworkThread(); }

#include "util/network/RtConnectorThreadProxy.h"

#include "util/framework/RtInetAddr.h"
#include "util/framework/RtThread.h"
#include "util/h/RtDebug.h"
#include "util/h/RtOwnerThread.h"
#include "util/h/RtTimeValue.h"
#include "util/network/RtConnectionManager.h"

namespace {
class CEventAsycConnect : public IRtEvent {
public:
    CEventAsycConnect(CRtConnectorThreadProxy* aOwner, unsigned aAttempt,
                      const CRtInetAddr& aAddrPeer, CRtTimeValue* aTimeout, CRtInetAddr* aAddrLocal)
        : m_pOwner(aOwner),
          m_nAttempt(aAttempt),
          m_addrPeer(aAddrPeer),
          m_tvTimeout(aTimeout ? *aTimeout : CRtTimeValue()),
          m_pTimeout(aTimeout ? &m_tvTimeout : nullptr),
          m_addrLocal(aAddrLocal ? *aAddrLocal : CRtInetAddr()),
          m_pAddrLocal(aAddrLocal ? &m_addrLocal : nullptr) {}

    RtResult OnEventFire() override {
        return m_pOwner->AsycConnect_n(m_nAttempt, m_addrPeer, m_pTimeout, m_pAddrLocal);
    }

private:
    CRtAutoPtr<CRtConnectorThreadProxy> m_pOwner;
    unsigned m_nAttempt;
    CRtInetAddr m_addrPeer;
    CRtTimeValue m_tvTimeout;
    CRtTimeValue* m_pTimeout;
    CRtInetAddr m_addrLocal;
    CRtInetAddr* m_pAddrLocal;
};

class CEventCancelConnect : public IRtEvent {
public:
    explicit CEventCancelConnect(CRtConnectorThreadProxy* aOwner) : m_pOwner(aOwner) {}
    RtResult OnEventFire() override { return m_pOwner->CancelConnect_n(); }

private:
    CRtAutoPtr<CRtConnectorThreadProxy> m_pOwner;
};

RtResult PostTo(CRtThread* aThread, IRtEvent* aEvent) {
    IRtEventQueue* queue = aThread ? aThread->GetEventQueue() : nullptr;
    if (!queue) {
        aEvent->OnDestorySelf();
        return RT_ERROR_NULL_POINTER;
    }
    return queue->PostEvent(aEvent, IRtEventQueue::EPRIORITY_NORMAL);
}
}  // namespace

CRtConnectorThreadProxy::CRtConnectorThreadProxy(uint32_t aType, CRtThread* aNetworkThread,
                                                 CRtThread* aUserThread)
    : CRtAcceptorConnectorSinkThreadProxyT<CRtConnectorThreadProxy>(this),
      m_pThreadUser(aUserThread),
      m_pThreadNetwork(aNetworkThread),
      m_dwType(aType) {
    DefaultThreads(m_pThreadNetwork, m_pThreadUser);
    MakeGate(m_pThreadUser);
}

CRtConnectorThreadProxy::~CRtConnectorThreadProxy() { m_pConnectorActual = nullptr; }

uint32_t CRtConnectorThreadProxy::AddReference() {
    return CRtReferenceControlT<CRtMutexThread>::AddReference();
}

uint32_t CRtConnectorThreadProxy::ReleaseReference() {
    return CRtReferenceControlT<CRtMutexThread>::ReleaseReference();
}

void CRtConnectorThreadProxy::AsycConnect(IRtAcceptorConnectorSink* aSink,
                                          const CRtInetAddr& aAddrPeer, CRtTimeValue* aTimeout,
                                          CRtInetAddr* aAddrLocal) {
    RT_ASSERTE_RETURN_VOID(aSink);
    // Without a framework thread of its own the caller could not be told.
    RT_ASSERTE_RETURN_VOID(m_pThreadUser);
    RT_ASSERTE_OWNER_THREAD(m_pThreadUser->GetThreadId());
    ResetSink(aSink);
    unsigned attempt = m_pGate->Open();
    if (PostTo(m_pThreadNetwork,
               new CEventAsycConnect(this, attempt, aAddrPeer, aTimeout, aAddrLocal)) == RT_OK)
        SetStartFlag();
    else
        m_pGate->Close();
}

RtResult CRtConnectorThreadProxy::CancelConnect() {
    if (m_pThreadUser) RT_ASSERTE_OWNER_THREAD(m_pThreadUser->GetThreadId());
    if (IsFlagStopped()) return RT_OK;
    SetStopFlag();
    // At once, not with the posted cancel: a connect that completes before the cancel runs
    // must not reach this thread, which may end as soon as this returns.
    m_pGate->Close();
    return PostTo(m_pThreadNetwork, new CEventCancelConnect(this));
}

void CRtConnectorThreadProxy::SetStopFlag() {
    ResetSink(nullptr);
    CRtStopFlag::SetStopFlag();
}

RtResult CRtConnectorThreadProxy::AsycConnect_n(unsigned aAttempt, const CRtInetAddr& aAddrPeer,
                                                CRtTimeValue* aTimeout, CRtInetAddr* aAddrLocal) {
    RT_ASSERTE_OWNER_THREAD(m_pThreadNetwork->GetThreadId());
    SetAttempt_n(aAttempt);
    RtResult rv = CRtConnectionManager::Instance()->CreateConnectionClient(
        m_dwType, m_pConnectorActual.ParaOut());
    if (rv != RT_OK) {
        RT_ERROR_TRACE_THIS(
            "CEventAsycConnect::OnEventFire, can't create connector in the network thread. rv="
            << rv);
        // Reported like any failed attempt, so that a caller without a time-out of its own (a
        // race of candidates among them) hears of it.
        OnConnectIndication(rv, nullptr, this);
        return rv;
    }
    m_pConnectorActual->AsycConnect(this, aAddrPeer, aTimeout, aAddrLocal);
    return RT_OK;
}

RtResult CRtConnectorThreadProxy::CancelConnect_n() {
    RT_ASSERTE_OWNER_THREAD(m_pThreadNetwork->GetThreadId());
    if (!m_pConnectorActual.Get()) return RT_ERROR_NULL_POINTER;
    m_pConnectorActual->CancelConnect();
    m_pConnectorActual = nullptr;
    return RT_OK;
}

void CRtConnectorThreadProxy::OnReferenceDestory() { DeleteOwnerOnNetworkThread(); }

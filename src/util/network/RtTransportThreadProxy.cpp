#include "util/network/RtTransportThreadProxy.h"

#include <functional>

#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/RtBindAutoPtrWrapper.h"
#include "util/h/RtDebug.h"
#include "util/h/RtEventDeleteT.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtOwnerThread.h"
#include "util/network/RtUserThreadGate.h"

namespace {
// A call run synchronously on another thread, whose result its sender gets back.
class CRtEventCall : public IRtEvent {
public:
    explicit CRtEventCall(std::function<RtResult()> aCall) : m_Call(std::move(aCall)) {}
    RtResult OnEventFire() override { return m_Call(); }

private:
    std::function<RtResult()> m_Call;
};

// A call posted to another thread, run there once.
class CRtEventRun : public IRtEvent {
public:
    explicit CRtEventRun(std::function<void()> aRun) : m_Run(std::move(aRun)) {}
    RtResult OnEventFire() override {
        m_Run();
        return RT_OK;
    }

private:
    std::function<void()> m_Run;
};

// What the user hands over is always duplicated, which shares the bytes of heap blocks and
// copies only caller memory; the caller's own chain is then destroyed as the hand-over says.
CRtMessageBlock* TakeChain(CRtMessageBlock& aData, int aHandOver) {
    CRtMessageBlock* pCopy = aData.DuplicateChained();
    if (pCopy && aHandOver) aData.DestroyChained();
    return pCopy;
}
}  // namespace

CRtTransportThreadProxy::CBufferItem::CBufferItem(CRtMessageBlock* aData, int aSendNow,
                                                  DataPriority aPriority, int aNeedAck)
    : m_pData(aData), m_bSendNow(aSendNow), m_Priority(aPriority), m_bNeedAck(aNeedAck) {}

CRtTransportThreadProxy::CBufferItem::~CBufferItem() {
    if (m_pData) m_pData->DestroyChained();
}

CRtTransportThreadProxy::CRtTransportThreadProxy(IRtTransport* aTransport,
                                                 CRtThread* aNetworkThread, CRtThread* aUserThread,
                                                 uint32_t aType)
    : m_dwReference(0),
      m_pTransport(aTransport),
      m_pTransportSeen(aTransport),
      m_pSink(nullptr),
      m_pUserThread(aUserThread),
      m_pNetworkThread(aNetworkThread),
      m_pGate(std::make_shared<CRtUserThreadGate>(aUserThread)),
      m_nGateOpen(m_pGate->Open()),
      m_dwType(aType),
      m_bStopped(false),
      m_bNeedSend(false),
      m_dwBuffered(0),
      m_bGathering(false),
      m_dwOutboxBytes(0) {}

CRtTransportThreadProxy::~CRtTransportThreadProxy() {
    // Disconnecting also clears the transport's sink: nothing calls this proxy any more.
    if (m_pTransport.Get()) m_pTransport->Disconnect(0);
    ReleaseTransport_n();
    m_Buffer.clear();
    m_Outbox.clear();
}

uint32_t CRtTransportThreadProxy::AddReference() {
    return m_dwReference.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32_t CRtTransportThreadProxy::ReleaseReference() {
    uint32_t count = m_dwReference.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0) OnReferenceDestory();
    return count;
}

bool CRtTransportThreadProxy::TryAddReference() {
    uint32_t count = m_dwReference.load(std::memory_order_relaxed);
    while (count != 0) {
        if (m_dwReference.compare_exchange_weak(count, count + 1, std::memory_order_relaxed))
            return true;
    }
    return false;
}

void CRtTransportThreadProxy::OnReferenceDestory() {
    m_pGate->Close();
    if (IsOnNetworkThread()) {
        if (RT_SUCCEEDED(m_DeleteTimer.Schedule(this, CRtTimeValue::s_tvZero, 1))) return;
        delete this;
        return;
    }
    (new CRtEventDeleteT<CRtTransportThreadProxy>(this))->Launch(m_pNetworkThread);
}

void CRtTransportThreadProxy::OnTimer(CRtTimerWrapper* /*aId*/) {
    RT_ASSERTE_OWNER_THREAD(m_pNetworkThread->GetThreadId());
    delete this;
}

bool CRtTransportThreadProxy::IsReliableUdp() const {
    return (m_dwType & RT_CONNECTION_TYPE_RUDP_MATCH) == RT_CONNECTION_TYPE_RUDP_MATCH;
}

bool CRtTransportThreadProxy::IsOnNetworkThread() const {
    return CRtThreadManager::IsEqualCurrentThread(m_pNetworkThread->GetThreadId());
}

bool CRtTransportThreadProxy::IsOnUserThread() const {
    return CRtThreadManager::IsEqualCurrentThread(m_pUserThread->GetThreadId());
}

bool CRtTransportThreadProxy::IsUserGone() const {
    return m_bStopped.load() || m_pUserThread->IsStopped();
}

RtResult CRtTransportThreadProxy::OpenWithSink(IRtTransportSink* aSink) {
    RT_ASSERTE_RETURN(aSink, RT_ERROR_INVALID_ARG);
    m_pSink = aSink;
    return RT_OK;
}

IRtTransportSink* CRtTransportThreadProxy::GetSink() { return m_pSink; }

RtResult CRtTransportThreadProxy::SendData(CRtMessageBlock& aData, int aSendNow, int aHandOver,
                                           DataPriority aPriority, int aNeedAck) {
    if (IsReliableUdp())
        return SendData(aData, RT_RUDP_RELIABLE_ORDERED, -1, aSendNow, aHandOver, DP_MEDIUM, 0);
    if (m_bStopped.load() || !m_pTransportSeen.load()) return RT_ERROR_NOT_AVAILABLE;
    if (m_bNeedSend.load()) return RT_ERROR_PARTIAL_DATA;
    if (m_dwBuffered.load() > 0) {
        m_bNeedSend = true;
        return RT_ERROR_PARTIAL_DATA;
    }

    if (IsOnNetworkThread()) {
        RtResult rv = SendToTransport_n(aData, aSendNow, aHandOver, aPriority, aNeedAck);
        if (rv == RT_ERROR_PARTIAL_DATA) {
            // The rest waits in the buffer; this caller is not asked to wait.
            CRtMessageBlock* pRest = TakeChain(aData, aHandOver);
            if (!pRest) return RT_ERROR_OUT_OF_MEMORY;
            Buffer_n(pRest, aSendNow, aPriority, aNeedAck);
            return RT_OK;
        }
        if (RT_FAILED(rv)) {
            RT_ERROR_TRACE_THIS("CRtTransportThreadProxy::SendData, send data failed! rv="
                                << rv << " trpt=" << (const void*)m_pTransport.Get());
        }
        return rv;
    }

    CRtMessageBlock* pCopy = TakeChain(aData, 0);
    if (!pCopy) return RT_ERROR_OUT_OF_MEMORY;
    // Another thread (a media thread) posts its sends one by one, as the outbox is the user
    // thread's.
    if (!IsOnUserThread()) {
        Function::Functor* pEvent =
            Bind::bind(CRtBindAutoPtrWrapper<CRtTransportThreadProxy>(this),
                       &CRtTransportThreadProxy::SendData_n, pCopy, aSendNow, aPriority, aNeedAck);
        pCopy->DestroyChained();  // the event holds its own duplicate
        RtResult rv = m_pNetworkThread->GetEventQueue()->PostEvent(pEvent);
        if (RT_SUCCEEDED(rv) && aHandOver) aData.DestroyChained();
        return rv;
    }
    // The end of this turn hands what the turn sent to the network thread in one go; it runs
    // behind everything the turn does.
    if (!m_bGathering) {
        Function::Functor* pEnd = Bind::bind(CRtBindAutoPtrWrapper<CRtTransportThreadProxy>(this),
                                             &CRtTransportThreadProxy::EndGathering_u);
        RtResult rv = m_pUserThread->GetEventQueue()->PostEvent(pEnd);
        if (RT_FAILED(rv)) {
            pCopy->DestroyChained();
            return rv;
        }
        m_bGathering = true;
    }
    m_Outbox.emplace_back(pCopy, aSendNow, aPriority, aNeedAck);
    if (aHandOver) aData.DestroyChained();
    // A turn that sends much goes on over in parts, so that the network thread's buffer can
    // fill and refuse the user as it would without gathering.
    m_dwOutboxBytes += pCopy->GetChainedLength();
    if (m_dwOutboxBytes >= kOutboxFlushBytes) FlushOutbox_u();
    return RT_OK;
}

RtResult CRtTransportThreadProxy::SendData(CRtMessageBlock& aData, RtRudpReliability aReliability,
                                           int aResendLimit, int aSendNow, int aHandOver,
                                           DataPriority aPriority, unsigned char aChannel) {
    // As every other transport takes this form: with acknowledgement, which a reliable TCP
    // connection needs to resend what a broken link lost.
    if (!IsReliableUdp()) return SendData(aData, aSendNow, aHandOver, aPriority, 1);
    IRtTransport* pTransport = m_pTransportSeen.load();
    if (m_bStopped.load() || !pTransport) return RT_ERROR_NOT_AVAILABLE;
    // The reliable UDP connection moves the work to the network thread itself.
    RtResult rv = pTransport->SendData(aData, aReliability, aResendLimit, aSendNow, aHandOver,
                                       aPriority, aChannel);
    if (rv == RT_ERROR_PARTIAL_DATA) m_bNeedSend = true;
    return rv;
}

RtResult CRtTransportThreadProxy::SetOption(unsigned int aCommand, void* aArg) {
    if (IsOnNetworkThread()) return SetOption_n(aCommand, aArg);
    if (IsOnUserThread()) FlushOutbox_u();
    return m_pNetworkThread->GetEventQueue()->SendEvent(
        new CRtEventCall([this, aCommand, aArg] { return SetOption_n(aCommand, aArg); }));
}

RtResult CRtTransportThreadProxy::GetOption(unsigned int aCommand, void* aArg) {
    if (IsOnNetworkThread()) return GetOption_n(aCommand, aArg);
    if (IsOnUserThread()) FlushOutbox_u();
    return m_pNetworkThread->GetEventQueue()->SendEvent(
        new CRtEventCall([this, aCommand, aArg] { return GetOption_n(aCommand, aArg); }));
}

RtResult CRtTransportThreadProxy::Disconnect(int aReason) {
    // What was sent before the Disconnect still leaves before it.
    if (IsOnUserThread()) FlushOutbox_u();
    if (m_bStopped.exchange(true)) return RT_OK;
    // Waits for a callback being posted: after this the user thread may end.
    m_pGate->Close();
    m_pSink = nullptr;
    RT_INFO_TRACE_THIS("CRtTransportThreadProxy::Disconnect, aReason="
                       << aReason << " trpt=" << (const void*)m_pTransportSeen.load());
    return m_pNetworkThread->GetEventQueue()->PostEvent(
        Bind::bind(CRtBindAutoPtrWrapper<CRtTransportThreadProxy>(this),
                   &CRtTransportThreadProxy::Disconnect_n, aReason));
}

RtResult CRtTransportThreadProxy::SendToTransport_n(CRtMessageBlock& aData, int aSendNow,
                                                    int aHandOver, DataPriority aPriority,
                                                    int aNeedAck) {
    if (!m_pTransport.Get()) return RT_ERROR_NOT_AVAILABLE;
    return m_pTransport->SendData(aData, aSendNow, aHandOver, aPriority, aNeedAck);
}

void CRtTransportThreadProxy::Buffer_n(CRtMessageBlock* aData, int aSendNow, DataPriority aPriority,
                                       int aNeedAck) {
    RT_ASSERTE_OWNER_THREAD(m_pNetworkThread->GetThreadId());
    m_Buffer.emplace_back(aData, aSendNow, aPriority, aNeedAck);
    m_dwBuffered = static_cast<unsigned>(m_Buffer.size());
}

void CRtTransportThreadProxy::SendData_n(CRtMessageBlock* aData, int aSendNow,
                                         DataPriority aPriority, int aNeedAck) {
    RT_ASSERTE_OWNER_THREAD(m_pNetworkThread->GetThreadId());
    if (!m_pTransport.Get()) return;
    if (!aData) {
        RT_ERROR_TRACE_THIS("CRtEventSendData::OnEventFire, no copy of the data!");
        return;
    }
    // The event keeps its chain: what is buffered is a duplicate of what is left of it.
    if (!m_Buffer.empty()) {
        Buffer_n(aData->DuplicateChained(), aSendNow, aPriority, aNeedAck);
        return;
    }
    RtResult rv = SendToTransport_n(*aData, aSendNow, 0, aPriority, aNeedAck);
    if (rv == RT_ERROR_PARTIAL_DATA) {
        Buffer_n(aData->DuplicateChained(), aSendNow, aPriority, aNeedAck);
    } else if (RT_FAILED(rv)) {
        RT_ERROR_TRACE_THIS("CRtEventSendData::OnEventFire, send data failed! rv="
                            << rv << " proxy=" << (const void*)this
                            << " trpt=" << (const void*)m_pTransport.Get());
    }
}

void CRtTransportThreadProxy::SendBatch_n(std::list<CBufferItem>& aBatch) {
    for (CBufferItem& item : aBatch)
        SendData_n(item.m_pData, item.m_bSendNow, item.m_Priority, item.m_bNeedAck);
}

void CRtTransportThreadProxy::Disconnect_n(int aReason) {
    RT_ASSERTE_OWNER_THREAD(m_pNetworkThread->GetThreadId());
    // The transport stays held until the proxy goes, so that nothing else reuses it.
    if (m_pTransport.Get()) m_pTransport->Disconnect(aReason);
}

RtResult CRtTransportThreadProxy::GetOption_n(unsigned int aCommand, void* aArg) {
    RT_ASSERTE_OWNER_THREAD(m_pNetworkThread->GetThreadId());
    if (!m_pTransport.Get()) return RT_ERROR_NULL_POINTER;
    if (aCommand == RT_OPT_LOWER_TRANSPORT) {
        RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
        *static_cast<IRtTransport**>(aArg) = m_pTransport.Get();
        return RT_OK;
    }
    return m_pTransport->GetOption(aCommand, aArg);
}

RtResult CRtTransportThreadProxy::SetOption_n(unsigned int aCommand, void* aArg) {
    RT_ASSERTE_OWNER_THREAD(m_pNetworkThread->GetThreadId());
    if (aCommand == RT_OPT_LOWER_TRANSPORT) {
        RT_INFO_TRACE_THIS(
            "CRtTransportThreadProxy::SetOption, RT_OPT_LOWER_TRANSPORT arg=" << aArg);
        ReleaseTransport_n();
        return RT_OK;
    }
    if (!m_pTransport.Get()) return RT_ERROR_NULL_POINTER;
    return m_pTransport->SetOption(aCommand, aArg);
}

void CRtTransportThreadProxy::ReleaseTransport_n() {
    RT_ASSERTE_OWNER_THREAD(m_pNetworkThread->GetThreadId());
    m_pTransportSeen = nullptr;
    m_pTransport = nullptr;
}

template <class TFn, class... TArgs>
void CRtTransportThreadProxy::PostToUser_n(TFn aFn, TArgs&&... aArgs) {
    RT_ASSERTE_OWNER_THREAD(m_pNetworkThread->GetThreadId());
    // A refused event may end this proxy: keep the gate and touch nothing of the proxy after.
    std::shared_ptr<CRtUserThreadGate> gate = m_pGate;
    gate->Post(m_nGateOpen, [&]() -> IRtEvent* {
        if (IsUserGone() || !TryAddReference()) return nullptr;
        Function::Functor* pEvent = Bind::bind(CRtBindAutoPtrWrapper<CRtTransportThreadProxy>(this),
                                               aFn, std::forward<TArgs>(aArgs)...);
        ReleaseReference();  // the event holds its own
        return pEvent;
    });
}

void CRtTransportThreadProxy::OnReceive(CRtMessageBlock& aData, IRtTransport* /*aTrpt*/,
                                        CRtTransportParameter* /*aPara*/) {
    RT_ASSERTE_OWNER_THREAD(m_pNetworkThread->GetThreadId());
    if (IsUserGone()) return;
    // The transport's chain is valid for this call only: the bound call keeps a duplicate.
    PostToUser_n(&CRtTransportThreadProxy::OnReceive_u, &aData);
}

void CRtTransportThreadProxy::OnSend(IRtTransport* /*aTrpt*/, CRtTransportParameter* /*aPara*/) {
    RT_ASSERTE_OWNER_THREAD(m_pNetworkThread->GetThreadId());
    while (!m_Buffer.empty() && m_pTransport.Get()) {
        CBufferItem& item = m_Buffer.front();
        RtResult rv = m_pTransport->SendData(*item.m_pData, item.m_bSendNow, 0, item.m_Priority,
                                             item.m_bNeedAck);
        if (RT_FAILED(rv)) {
            // The item keeps what is left of its chain at the head of the buffer.
            if (rv != RT_ERROR_PARTIAL_DATA) {
                RT_ERROR_TRACE_THIS("CRtTransportThreadProxy::OnSend, send data failed! rv="
                                    << rv << " trpt=" << (const void*)m_pTransport.Get());
            }
            return;
        }
        m_Buffer.pop_front();
        m_dwBuffered = static_cast<unsigned>(m_Buffer.size());
    }
    if (!m_Buffer.empty() || IsUserGone()) return;
    PostToUser_n(&CRtTransportThreadProxy::OnSend_u);
}

void CRtTransportThreadProxy::OnDisconnect(int aReason, IRtTransport* aTrpt) {
    RT_ASSERTE_OWNER_THREAD(m_pNetworkThread->GetThreadId());
    RT_INFO_TRACE_THIS("CRtTransportThreadProxy::OnDisconnect, reason=" << aReason << " trpt="
                                                                        << (const void*)aTrpt);
    if (IsUserGone()) {
        // Once the user has disconnected, its thread may have ended: it is not asked then.
        const bool stopped = m_bStopped.load();
        RT_INFO_TRACE_THIS("CRtTransportThreadProxy::OnDisconnect, m_stoppedFlag="
                           << (stopped ? 1 : 0)
                           << " m_userThread->IsStopped()=" << (stopped ? "not asked" : "1"));
        return;
    }
    ReleaseTransport_n();
    PostToUser_n(&CRtTransportThreadProxy::OnDisconnect_u, aReason);
}

void CRtTransportThreadProxy::FlushOutbox_u() {
    if (m_Outbox.empty()) return;
    auto batch = std::make_shared<std::list<CBufferItem>>();
    batch->splice(batch->end(), m_Outbox);
    m_dwOutboxBytes = 0;
    CRtAutoPtr<CRtTransportThreadProxy> self(this);
    m_pNetworkThread->GetEventQueue()->PostEvent(
        new CRtEventRun([self, batch] { self->SendBatch_n(*batch); }));
}

void CRtTransportThreadProxy::EndGathering_u() {
    RT_ASSERTE_OWNER_THREAD(m_pUserThread->GetThreadId());
    m_bGathering = false;
    FlushOutbox_u();
}

void CRtTransportThreadProxy::OnReceive_u(CRtMessageBlock* aData) {
    RT_ASSERTE_OWNER_THREAD(m_pUserThread->GetThreadId());
    if (m_bStopped.load() || !m_pSink) return;
    if (!aData) {
        RT_ERROR_TRACE_THIS("CRtTransportThreadProxy::OnReceive, no copy of the data!");
        return;
    }
    m_pSink->OnReceive(*aData, this, nullptr);
}

void CRtTransportThreadProxy::OnSend_u() {
    RT_ASSERTE_OWNER_THREAD(m_pUserThread->GetThreadId());
    // The buffer may have filled again meanwhile: its next drain posts another.
    if (m_bStopped.load() || !m_bNeedSend.load() || m_dwBuffered.load() > 0 || !m_pSink) return;
    m_bNeedSend = false;
    m_pSink->OnSend(this, nullptr);
}

void CRtTransportThreadProxy::OnDisconnect_u(int aReason) {
    RT_ASSERTE_OWNER_THREAD(m_pUserThread->GetThreadId());
    RT_INFO_TRACE("CEventOnDisconnect::OnEventFire, proxy=" << (const void*)this
                                                            << " sink=" << (const void*)m_pSink);
    if (m_bStopped.exchange(true)) {
        RT_WARNING_TRACE("CEventOnDisconnect::OnEventFire, stopped. proxy=" << (const void*)this);
        return;
    }
    // The sink is kept: the stop flag alone keeps later events from reaching it.
    if (m_pSink) m_pSink->OnDisconnect(aReason, this);
}

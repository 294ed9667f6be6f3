#include "util/network/RtDetectionConnector.h"

#include "util/h/RtDebug.h"
#include "util/network/RtConnectionManager.h"

CRtDetectionConnector::CConnectorItem::CConnectorItem(IRtConnector* aConnector, uint32_t aType,
                                                      uint16_t aSequence,
                                                      const CRtInetAddr& aAddrPeer,
                                                      CRtDetectionConnector* aOwner)
    : m_pConnector(aConnector),
      m_nResult(RT_OK),
      m_dwType(aType),
      m_wSequence(aSequence),
      m_addrPeer(aAddrPeer),
      m_pOwner(aOwner),
      m_bStarted(false) {}

void CRtDetectionConnector::CConnectorItem::AsycConnect(CRtTimeValue* aTimeout,
                                                        CRtInetAddr* aAddrLocal) {
    m_bStarted = true;
    m_pConnector->AsycConnect(this, m_addrPeer, aTimeout, aAddrLocal);
}

void CRtDetectionConnector::CConnectorItem::CancelConnect() {
    m_pTransport = nullptr;
    m_pConnector->CancelConnect();
    m_bStarted = false;
}

void CRtDetectionConnector::CConnectorItem::OnConnectIndication(
    int aReason, IRtTransport* aTrpt, IRtAcceptorConnectorId* /*aRequestId*/) {
    RT_INFO_TRACE_THIS("CRtDetectionConnector::CConnectorItem::OnConnectIndication, result="
                       << aReason << " type=" << m_dwType << " seq=" << m_wSequence
                       << " trpt=" << (const void*)aTrpt);
    m_nResult = aReason;
    m_pTransport = aReason == RT_OK ? aTrpt : nullptr;
    if (aReason != RT_OK) {
        IsAllFailed(aReason);
        return;
    }
    // The sink may release the owner; its deletion waits for the timer turn.
    if (m_pOwner->m_pSink) m_pOwner->m_pSink->OnConnectIndication(RT_OK, aTrpt, m_pOwner);
    m_pOwner->CancelConnect(this);
}

void CRtDetectionConnector::CConnectorItem::IsAllFailed(int aResult) {
    if (++m_pOwner->m_dwFailedCount != m_pOwner->m_dwItemCount) return;
    m_pOwner->CancelConnect();
    if (m_pOwner->m_pSink) m_pOwner->m_pSink->OnConnectIndication(aResult, nullptr, m_pOwner);
}

CRtDetectionConnector::CRtDetectionConnector()
    : m_wNextSequence(1), m_pSink(nullptr), m_dwFailedCount(0), m_dwItemCount(0) {}

CRtDetectionConnector::~CRtDetectionConnector() {
    m_pSink = nullptr;
    CancelConnect();
}

uint32_t CRtDetectionConnector::AddReference() {
    return CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread>::AddReference();
}

uint32_t CRtDetectionConnector::ReleaseReference() {
    return CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread>::ReleaseReference();
}

void CRtDetectionConnector::AsycConnect(IRtAcceptorConnectorSink* aSink,
                                        const CRtInetAddr& aAddrPeer, CRtTimeValue* aTimeout,
                                        CRtInetAddr* aAddrLocal) {
    for (CRtAutoPtr<CConnectorItem>& item : m_Items) item->SetAddrPeer(aAddrPeer);
    StartDetectionConnect(aSink, aTimeout, DETECT_ONE_PER_SECOND, aAddrLocal);
}

RtResult CRtDetectionConnector::CancelConnect() {
    CancelConnect(nullptr);
    return RT_OK;
}

void CRtDetectionConnector::CancelConnect(CConnectorItem* aKeep) {
    m_Timer.Cancel();
    for (CRtAutoPtr<CConnectorItem>& item : m_Items)
        if (item.Get() != aKeep) item->CancelConnect();
}

RtResult CRtDetectionConnector::AddConnection(uint32_t aType, const CRtInetAddr& aAddrPeer,
                                              CRtTimeValue* /*aTimeout*/) {
    CRtAutoPtr<IRtConnector> connector;
    RtResult rv = CreateConnector(aType, connector.ParaOut());
    if (RT_FAILED(rv)) {
        RT_WARNING_TRACE_THIS("CRtDetectionConnector::AddConnection, can't create connector. type="
                              << aType << " rv=" << rv);
        return rv;
    }
    m_Items.push_back(CRtAutoPtr<CConnectorItem>(
        new CConnectorItem(connector.Get(), aType, m_wNextSequence++, aAddrPeer, this)));
    return RT_OK;
}

RtResult CRtDetectionConnector::CreateConnector(uint32_t aType, IRtConnector*& aConnector) {
    return CRtConnectionManager::Instance()->CreateConnectionClient(aType, aConnector);
}

void CRtDetectionConnector::StartDetectionConnect(IRtAcceptorConnectorSink* aSink,
                                                  CRtTimeValue* aTimeout, DetectMode aMode,
                                                  CRtInetAddr* aAddrLocal) {
    // Nobody could be told of the outcome.
    RT_ASSERTE_RETURN_VOID(aSink);
    if (aTimeout) m_tvTimeout = *aTimeout;
    if (aAddrLocal) m_addrLocal = *aAddrLocal;
    m_dwItemCount = static_cast<uint32_t>(m_Items.size());
    m_pSink = aSink;
    m_dwFailedCount = 0;
    RT_INFO_TRACE_THIS("CRtDetectionConnector::StartDetectionConnect, count=" << m_dwItemCount
                                                                              << " mode=" << aMode);

    for (CRtAutoPtr<CConnectorItem>& item : m_Items) {
        Start(item.Get());
        if (aMode == DETECT_ONE_PER_SECOND) break;
    }
    if (aMode == DETECT_ONE_PER_SECOND && m_dwItemCount > 1)
        m_Timer.Schedule(this, CRtTimeValue(1L, 0), m_dwItemCount - 1);
}

void CRtDetectionConnector::OnTimer(CRtTimerWrapper* /*aId*/) {
    for (CRtAutoPtr<CConnectorItem>& item : m_Items) {
        if (item->IsConnected()) continue;
        Start(item.Get());
        return;
    }
}

void CRtDetectionConnector::Start(CConnectorItem* aItem) {
    CRtTimeValue* timeout = m_tvTimeout == CRtTimeValue::s_tvZero ? nullptr : &m_tvTimeout;
    CRtInetAddr* local = m_addrLocal.GetIpAddrIn4Bytes() == 0 ? nullptr : &m_addrLocal;
    aItem->AsycConnect(timeout, local);
}

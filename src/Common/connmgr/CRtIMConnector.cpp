#include "Common/connmgr/CRtIMConnector.h"

#include "Common/connmgr/CRtIMConnPreface.h"
#include "Common/connmgr/CRtIMConnection.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"

CRtIMConnector::CRtIMConnector(IRtIMConnectorSink& aProvider, IRtDetectionConnector* aConnector,
                               IConnProviderSink* aSink, Event_Type aEventType)
    : m_provider(aProvider), m_connector(aConnector), m_pSink(aSink), m_eventType(aEventType) {
    RT_INFO_TRACE("CRtIMConnector::CRtIMConnector, aSink="
                  << (const void*)aSink << ",aEventType=" << aEventType
                  << ",aConnector=" << (const void*)aConnector << " this=" << (const void*)this);
}

CRtIMConnector::~CRtIMConnector() {
    RT_INFO_TRACE("CRtIMConnector::~CRtIMConnector, m_pSink="
                  << (const void*)m_pSink << ",m_connector=" << (const void*)m_connector.Get()
                  << " this=" << (const void*)this);
    CancelConnect();
    m_pSink = nullptr;
}

void CRtIMConnector::CancelConnect() {
    m_failTimer.Cancel();
    if (!m_connector.Get()) return;
    m_connector->CancelConnect();
    m_connector = nullptr;
}

void CRtIMConnector::ReportFailureLater() { m_failTimer.Schedule(this, CRtTimeValue(0L, 0), 1); }

void CRtIMConnector::OnTimer(CRtTimerWrapper* /*aId*/) {
    RT_WARNING_TRACE_THIS("CRtIMConnector::OnTimer, no candidate to connect.");
    OnConnectIndication(RT_ERROR_NETWORK_CONNECT_FAILED, nullptr, nullptr);
}

void CRtIMConnector::OnConnectIndication(int aResult, IRtTransport* aTrpt,
                                         IRtAcceptorConnectorId* /*aRequestId*/) {
    // The provider's list may hold the last reference; it goes at the end of this call.
    CRtAutoPtr<CRtIMConnector> self(this);
    CRtAutoPtr<CRtIMConnection> conn;
    CRtInetAddr peer;
    if (m_pSink && aResult == RT_OK && aTrpt) {
        aTrpt->GetOption(RT_OPT_TRANSPORT_PEER_ADDR, &peer);
        conn = new CRtIMConnection(aTrpt);
        SendPreface(aTrpt);
        LearnLocalAddress(aTrpt);
    }
    if (m_pSink) {
        const int result =
            aResult == RT_OK && !conn.Get() ? RT_ERROR_NETWORK_CONNECT_FAILED : aResult;
        m_pSink->OnConnectionReady(result, conn.Get(), &peer);
    }
    m_provider.RemoveConnector(this);
}

void CRtIMConnector::SendPreface(IRtTransport* aTrpt) {
    uint32_t type = 0;
    aTrpt->GetOption(RT_OPT_TRANSPORT_TYPE, &type);
    if ((type & RT_CONNECTION_TYPE_UDP) || m_eventType == EVENT_TYPE_NONE ||
        m_eventType == EVENT_TYPE_NO_PREFACE)
        return;
    const char preface[CRtIMConnPreface::kSize] = {
        CRtIMConnPreface::kByte0, CRtIMConnPreface::kByte1, CRtIMConnPreface::kByte2,
        static_cast<char>(m_eventType & 0xFF)};
    CRtMessageBlock block(sizeof(preface), preface, 0, sizeof(preface));
    aTrpt->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 1);
}

// Only a direct TCP connection tells the host's own address; a proxied one tells the proxy's.
void CRtIMConnector::LearnLocalAddress(IRtTransport* aTrpt) {
    uint32_t type = 0;
    aTrpt->GetOption(RT_OPT_TRANSPORT_TYPE, &type);
    if (m_provider.IsLocalAddressSetted() || !(type & RT_CONNECTION_TYPE_TCP)) return;
    CRtInetAddr local;
    RtResult rv = aTrpt->GetOption(RT_OPT_TRANSPORT_LOCAL_ADDR, &local);
    if (RT_FAILED(rv)) {
        RT_WARNING_TRACE("CRtIMConnector::OnConnectIndication, localaddr="
                         << local.GetIpDisplayName() << ", GetOption ret=" << rv
                         << " this=" << (const void*)this);
        return;
    }
    RT_INFO_TRACE("CRtIMConnector::OnConnectIndication, localaddr="
                  << local.GetIpDisplayName() << " this=" << (const void*)this);
    m_provider.SetLocalAddress(local.GetIpDisplayName());
}

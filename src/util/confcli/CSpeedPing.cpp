/*
 * Measures one server's response time. Start connects, OnConnectIndication takes the transport,
 * starts the clock and sends the probe bytes, and the first OnReceive stops the clock and reports
 * to the sink. m_nState guards the path: a connect result counts only in STATE_CONNECTING, and
 * DisConnect chooses by the state what to tear down. A failed connect or a lost connection is not
 * reported to the sink, so the owner needs a time limit of its own.
 */
#include "util/confcli/CSpeedPing.h"

#include <cstdio>

#include "Common/PingSvrClientPdu/CClientNetSpeedRecordToPingSvr.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtTimeValue.h"
#include "util/h/RtUtilities.h"
#include "util/network/RtConnectionManager.h"

CSpeedPing::CSpeedPing(IPingResultSink& aSink, const CRtString& aServerAddress,
                       CRtString aPublicAddress, CRtString aTag, unsigned aRecordFlag,
                       unsigned aConnectionType)
    : m_sink(aSink),
      m_strServerAddr(aServerAddress),
      m_dwConnectionType(aConnectionType),
      m_llStartTime(0),
      m_llEndTime(0),
      m_bMeasured(false),
      m_nState(STATE_CREATED),
      m_strPubAddr(aPublicAddress),
      m_strTag(aTag),
      m_dwRecordFlag(aRecordFlag) {}

CSpeedPing::~CSpeedPing() { DisConnect(); }

int CSpeedPing::Start() {
    CRtConnectionManager* manager = CRtConnectionManager::Instance();
    if (!manager ||
        RT_FAILED(manager->CreateConnectionClient(m_dwConnectionType, m_pConnector.ParaOut())) ||
        !m_pConnector.Get()) {
        m_pConnector = nullptr;
        return RT_ERROR_OUT_OF_MEMORY;
    }
    CRtInetAddr addr(m_strServerAddr.c_str());
    if (addr.GetPort() == 0) addr.SetPort(kDefaultPort);
    RT_INFO_TRACE_THIS("CSpeedPing::Start, ip=" << addr.GetIpDisplayName()
                                                << ", port=" << addr.GetPort());
    CRtTimeValue timeout(kConnectTimeoutSec, 0);
    // Set before the connect call, because OnConnectIndication drops a result that comes in any
    // other state, even one delivered from within the call.
    m_nState = STATE_CONNECTING;
    m_pConnector->AsycConnect(this, addr, &timeout, nullptr);
    return RT_OK;
}

void CSpeedPing::OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtAcceptorConnectorId*) {
    if (m_nState != STATE_CONNECTING) return;
    if (aReason != RT_OK || !aTrpt) {
        RT_WARNING_TRACE_THIS("CSpeedPing::OnConnectIndication, aReason=" << aReason);
        m_nState = STATE_CONNECT_FAILED;
        return;
    }
    m_nState = STATE_CONNECTED;
    m_pTransport = aTrpt;
    m_pTransport->OpenWithSink(this);
    m_llStartTime = GetTickCountEx();
    // Taken after the connect and just before the send, so the time spent setting up the
    // connection is not part of the result.
    m_connectedAt = std::chrono::steady_clock::now();
    RT_INFO_TRACE_THIS("CSpeedPing::OnConnectIndication, addr=" << RtPeerText(m_strServerAddr)
                                                                << ", start=" << m_llStartTime);
    SendPingData();
}

void CSpeedPing::SendPingData() {
    // The content carries no meaning here: OnReceive does not look at the bytes that come back,
    // and the first block ends the measurement.
    char zeros[kPingDataLength] = {};
    CRtMessageBlock block(kPingDataLength, zeros, CRtMessageBlock::COPY_DATA, kPingDataLength);
    m_pTransport->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 1);
}

void CSpeedPing::OnReceive(CRtMessageBlock&, IRtTransport*, CRtTransportParameter*) {
    if (m_bMeasured) return;
    m_bMeasured = true;
    m_llEndTime = GetTickCountEx();
    RT_INFO_TRACE_THIS("CSpeedPing::OnReceive, addr=" << RtPeerText(m_strServerAddr)
                                                      << ", end=" << m_llEndTime);
    // The cast drops fractions: 37.9 ms is reported as 37.
    long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - m_connectedAt)
                                    .count());
    // The sink may drop this probe while it is told.
    CRtAutoPtr<CSpeedPing> self(this);
    // The record goes out before the sink is told, because the sink may respond by calling
    // DisConnect, which releases m_pTransport.
    if (m_dwRecordFlag == 1) EncodeRecodeInfo(static_cast<unsigned>(ms));
    m_sink.OnResult(m_strServerAddr, ms);
}

void CSpeedPing::EncodeRecodeInfo(unsigned aMilliseconds) {
    char ms[16];
    std::snprintf(ms, sizeof(ms), "%i", static_cast<int>(aMilliseconds));
    // With tag "t", public address "p" and 37 ms the text is "t|p|37ms".
    CRtString record = m_strTag + "|" + m_strPubAddr + "|" + ms + "ms";
    CClientNetSpeedRecordToPingSvr pdu(record);
    CRtMessageBlock block(pdu.GetLength());
    if (RT_FAILED(pdu.Encode(block))) return;
    RT_WARNING_TRACE_THIS("CSpeedPing::EncodeRecodeInfo, RecordData=" << record);
    m_pTransport->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 1);
}

void CSpeedPing::OnDisconnect(int aReason, IRtTransport* aTrpt) {
    RT_INFO_TRACE_THIS("CSpeedPing::OnDisconnect trpt = " << (void*)aTrpt
                                                          << " reason = " << aReason);
    CRtAutoPtr<CSpeedPing> self(this);
    DisConnect();
}

void CSpeedPing::DisConnect() {
    switch (m_nState) {
        // Nothing is left to undo in these states, so repeated calls have no effect, such as the
        // destructor's after an earlier OnDisconnect.
        case STATE_CREATED:
        case STATE_CLOSED:
            return;
        case STATE_CONNECTING:
            if (m_pConnector.Get()) m_pConnector->CancelConnect();
            break;
        case STATE_CONNECTED:
            if (!m_pTransport.Get()) return;
            m_pTransport->Disconnect(0);
            m_pTransport = nullptr;
            break;
        // STATE_CONNECT_FAILED comes here: no transport was taken, and only the connector remains
        // to be released.
        default:
            break;
    }
    m_pConnector = nullptr;
    m_nState = STATE_CLOSED;
}

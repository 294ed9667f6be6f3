/*
 * Runs the client side of the reliable UDP handshake and then hands the open connection to its
 * connector's sink. Once the lower transport is connected, a sync goes out every second until the
 * server answers with one; a connect request follows, and a two-byte response decides the outcome.
 * The status moves from STATUS_SYNC_SENT through STATUS_CONNREQ_SENT to CS_HANDSHAKE_OK and
 * governs how a datagram is read. A failure during the handshake is reported to the connector's
 * sink, a later one to the transport sink.
 */
#include "util/network/RtRudpConnClient.h"

#include "util/h/RtDebug.h"
#include "util/h/RtUtilities.h"
#include "util/network/RtRudpControlPdu.h"
#include "util/network/RtRudpFlowControl.h"

namespace {
const CRtTimeValue kSyncInterval(1L, 0);
const CRtTimeValue kConnectionTick(15L, 0);
const long long kRttLogFloorMs = 50;
const long long kRttLogAlwaysMs = 1000;

// A peer's byte as log text: itself when printable, else its value, so that no control
// character reaches the log.
struct LogByte {
    unsigned char value;
};
CRtLog::CRtLogRecorder& operator<<(CRtLog::CRtLogRecorder& aRecorder, LogByte aByte) {
    if (aByte.value >= 0x20 && aByte.value < 0x7F)
        return aRecorder << static_cast<char>(aByte.value);
    return aRecorder << "\\" << static_cast<unsigned>(aByte.value);
}
}  // namespace

CRtRudpConnClient::CRtRudpConnClient(unsigned) : m_pConnConnector(nullptr), m_lastRtt(0) {
    NeedKeepAlive(1);
    RT_INFO_TRACE_THIS("[RUDP] CRtRudpConnClient::CRtRudpConnClient");
}

CRtRudpConnClient::~CRtRudpConnClient() {
    RT_INFO_TRACE_THIS("[RUDP] CRtRudpConnClient::~CRtRudpConnClient");
    // With no sink given, the cached blocks are destroyed without being delivered.
    ClearReceivedData(nullptr);
}

void CRtRudpConnClient::ScheduleConnectTimer(const CRtTimeValue& aTimeout) {
    m_Timer.Schedule(this, aTimeout, 1);
}

void CRtRudpConnClient::CancelHandShake() {
    RT_INFO_TRACE_THIS("[RUDP] CRtRudpConnClient::CancelHandShake, state=" << GetStatus());
    // Forgotten before disconnecting, so that nothing is reported to a connector that has given
    // up. A connection whose handshake is complete stays open.
    m_pConnConnector = nullptr;
    if (GetStatus() != CS_HANDSHAKE_OK && GetStatus() != STATUS_CLOSED) Disconnect(RT_OK);
}

RtResult CRtRudpConnClient::Disconnect(int aReason) {
    // The sync branch of OnTimer sets its timer again without looking at the status, so leaving
    // STATUS_SYNC_SENT has to cancel it.
    if (GetStatus() == STATUS_SYNC_SENT) m_SyncTimer.Cancel();
    return CRtRudpConn::Disconnect(aReason);
}

void CRtRudpConnClient::Close_i() {
    m_SyncTimer.Cancel();
    CRtRudpConn::Close_i();
}

RtResult CRtRudpConnClient::SendSync() {
    unsigned char sync[RtRudpControlPdu::kControlLength];
    memcpy(sync, RtRudpControlPdu::kSync, sizeof(sync));
    return SendData_i(sizeof(sync), sync);
}

uint32_t CRtRudpConnClient::GetLocalIP() const {
    // A local address of 0 means any interface and would tell the server nothing, so another one
    // is put in its place.
    const uint32_t local = m_addrLocal.GetIpAddrIn4Bytes();
    return local != 0 ? local : RtGetLocalIP();
}

void CRtRudpConnClient::OnConnectIndication(int aReason, IRtTransport* aTrpt,
                                            IRtAcceptorConnectorId*) {
    RT_INFO_TRACE_THIS("[RUDP] CRtRudpConnClient::OnConnectIndication, state="
                       << GetStatus() << " reason=" << aReason << " trpt=" << (const void*)aTrpt);
    if (aReason != RT_OK || !aTrpt) {
        // A missing transport with reason RT_OK becomes a connect failure; otherwise the
        // connector's sink would be told of success without a connection.
        OnDisconnect(aReason != RT_OK ? aReason : RT_ERROR_NETWORK_CONNECT_FAILED,
                     GetLowerTransport());
        return;
    }
    m_lowerTransport = aTrpt;
    // The sink is in place before the sync is sent, so the server's answer finds its receiver. The
    // local address read below goes into the connect request.
    aTrpt->OpenWithSink(this);
    GrowReceiveBuffer();
    GetOption(RT_OPT_TRANSPORT_LOCAL_ADDR, &m_addrLocal);
    GetOption(RT_OPT_TRANSPORT_PEER_ADDR, &m_addrPeer);
    RtResult rv = SendSync();
    if (RT_SUCCEEDED(rv)) {
        SetConnStatus(STATUS_SYNC_SENT);
        m_SyncTimer.Schedule(this, kSyncInterval, 1);
        return;
    }
    RT_WARNING_TRACE_THIS(
        "[RUDP] CRtRudpConnClient::OnConnectIndication, send sync pdu failed! rv=" << rv);
    OnDisconnect(rv, GetLowerTransport());
}

void CRtRudpConnClient::SendConnectRequest() {
    BitStream request(static_cast<int>(RtRudpControlPdu::kConnectRequestLength));
    request.Write(RtRudpControlPdu::kVersion);
    request.Write(RtRudpControlPdu::kMagic);
    // As the socket address holds it: already in network order.
    request.Write(static_cast<unsigned int>(GetLocalIP()));
    request.Write(static_cast<unsigned short>(m_addrLocal.GetPort()));
    // The length is the constant, not the number of bytes written, so a field added to the request
    // needs a matching change to kConnectRequestLength.
    CRtMessageBlock payload(RtRudpControlPdu::kConnectRequestLength,
                            reinterpret_cast<const char*>(request.GetData()), 0,
                            RtRudpControlPdu::kConnectRequestLength);
    SendPdu(RUDP_PDU_CONN_REQ, payload, RT_RUDP_RELIABLE, DP_HIGH, 0, -1, 1);
    // Sends at once: OnReceive enters this connection in the flow control only after this method
    // has returned.
    UpdateSending(GetRtRudpTimeUS(), 1);
}

void CRtRudpConnClient::OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                                  CRtTransportParameter* aPara) {
    const unsigned length = aData.GetChainedLength();
    const unsigned short status = GetStatus();
    // Outside STATUS_SYNC_SENT, anything of three bytes or more belongs to the base class, so the
    // reset check further down sees only datagrams of up to two bytes.
    if (status != STATUS_SYNC_SENT && length >= 3) {
        OnReceive_i(aData, aTrpt, aPara);
        return;
    }
    if (status == STATUS_SYNC_SENT) {
        if (RtRudpControlPdu::Is(aData, RtRudpControlPdu::kSync)) {
            RT_INFO_TRACE_THIS(
                "[RUDP] CRtRudpConnClient::OnReceive, receive sync pdu from server.");
            m_SyncTimer.Cancel();
            SendConnectRequest();
            SetConnStatus(STATUS_CONNREQ_SENT);
            if (m_pFlowControl) m_pFlowControl->InsertConn(this);
        } else if (!RtRudpControlPdu::Is(aData, RtRudpControlPdu::kIgnored)) {
            RT_WARNING_TRACE_THIS(
                "[RUDP] CRtRudpConnClient::OnReceive, invalid sync! len=" << length);
            OnDisconnect(RT_ERROR_NETWORK_UNEXPECTED_DATAGRAM, aTrpt);
        }
        return;
    }
    if (RtRudpControlPdu::Is(aData, RtRudpControlPdu::kReset)) {
        RT_WARNING_TRACE_THIS(
            "[RUDP] CRtRudpConnClient::OnReceive, get RESET pdu! state=" << status);
        if (status != STATUS_CLOSED) OnDisconnect(RT_ERROR_NETWORK_CONNECTION_RESET, aTrpt);
        return;
    }
    RT_WARNING_TRACE_THIS(
        "[RUDP] CRtRudpConnClient::OnReceive, invalid data! state=" << status << " len=" << length);
}

void CRtRudpConnClient::HandleConnRespPdu(CRtMessageBlock& aPayload) {
    const unsigned length = aPayload.GetChainedLength();
    // A repeated response arrives after the status has moved on and is dropped here, so the
    // connector's sink is not told twice.
    if (GetStatus() != STATUS_CONNREQ_SENT) {
        RT_WARNING_TRACE_THIS("[RUDP] CRtRudpConnClient::HandleConnRespPdu, state="
                              << GetStatus() << " length=" << length);
        return;
    }
    unsigned char response[2];
    // The response is exactly a version byte followed by a result byte; a shorter or longer one
    // fails the handshake.
    if (length != sizeof(response) || aPayload.Peek(response, sizeof(response)) != RT_OK) {
        OnDisconnect(RT_ERROR_NETWORK_INVALID_CONNECT_PDU, GetLowerTransport());
        return;
    }
    if (response[0] != RtRudpControlPdu::kVersion) {
        RT_WARNING_TRACE_THIS(
            "[RUDP] CRtRudpConnClient::HandleConnRespPdu, handshake failed! version="
            << LogByte{response[0]});
        OnDisconnect(RT_ERROR_NETWORK_INVALID_CONNECT_PDU, GetLowerTransport());
        return;
    }
    if (response[1] != RtRudpControlPdu::kResultAccepted) {
        OnDisconnect(RT_ERROR_NETWORK_CONNECT_REFUSED, GetLowerTransport());
        return;
    }
    RT_INFO_TRACE_THIS("[RUDP] CRtRudpConnClient::HandleConnRespPdu, handshake successfully.");
    // Until now this timer served the connect time-out from ScheduleConnectTimer; from here on it
    // gives the 15 s tick of the open connection.
    m_Timer.Schedule(this, kConnectionTick, 0);
    // Set before the callback: ClearReceivedData delivers only in this status, and CancelHandShake
    // leaves such a connection alone.
    SetConnStatus(CS_HANDSHAKE_OK);
    CConnConnectorT<CRtRudpConnClient>* connector = m_pConnConnector;
    // Reported once; after this the connector may go.
    m_pConnConnector = nullptr;
    IRtAcceptorConnectorSink* sink = connector ? connector->GetConnectorSink() : nullptr;
    if (sink) sink->OnConnectIndication(RT_OK, this, connector);
    // m_pSink is read after the indication, so a transport sink installed during that callback
    // receives the data cached before it.
    ClearReceivedData(m_pSink);
}

void CRtRudpConnClient::CacheReceivedData(CRtMessageBlock& aPayload) {
    CRtMessageBlock* copy = aPayload.DuplicateChained();
    if (copy) m_listCachedData.push_back(copy);
}

void CRtRudpConnClient::ClearReceivedData(IRtTransportSink* aSink) {
    // A sink may close the connection from its callback, which empties the cache too.
    std::list<CRtMessageBlock*> cached;
    cached.swap(m_listCachedData);
    for (CRtMessageBlock* data : cached) {
        // Checked again for each block, because the callback before may have closed the connection
        // or changed the sink; the remaining blocks are then only destroyed.
        if (aSink && aSink == m_pSink && GetStatus() == CS_HANDSHAKE_OK)
            aSink->OnReceive(*data, this, nullptr);
        data->DestroyChained();
    }
}

void CRtRudpConnClient::OnDisconnect(int aReason, IRtTransport* aTrptId) {
    RT_INFO_TRACE_THIS("[RUDP] CRtRudpConnClient::OnDisconnect, state="
                       << GetStatus() << " reason=" << aReason
                       << " aTrptId=" << (const void*)aTrptId);
    if (GetStatus() == STATUS_CLOSED) return;
    const unsigned short old = GetStatus();
    // Closed before any callback runs, so a nested call from a sink returns at the check above and
    // the end is reported once.
    SetConnStatus(STATUS_CLOSED);
    if (old == CS_HANDSHAKE_OK) {
        if (m_pSink) m_pSink->OnDisconnect(aReason, this);
    } else {
        CConnConnectorT<CRtRudpConnClient>* connector = m_pConnConnector;
        m_pConnConnector = nullptr;
        IRtAcceptorConnectorSink* sink = connector ? connector->GetConnectorSink() : nullptr;
        if (sink) sink->OnConnectIndication(aReason, nullptr, connector);
    }
    ClearReceivedData(nullptr);
    Close_i();
    // Comes last, since the object may be gone once its own reference is given up.
    DropSelfReference();
}

void CRtRudpConnClient::OnTimer(CRtTimerWrapper* aTimer) {
    if (aTimer == &m_SyncTimer) {
        SendSync();
        m_SyncTimer.Schedule(this, kSyncInterval, 1);
        return;
    }
    if (GetStatus() == CS_HANDSHAKE_OK) {
        const long long rtt = GetRtt();
        const long long change = rtt > m_lastRtt ? rtt - m_lastRtt : m_lastRtt - rtt;
        // If 100 was logged last, 115 is left out because the change of 15 is not above 100 / 5 =
        // 20, while 130 is logged. Values below 50 never are, those above 1000 are on each tick.
        // m_lastRtt changes only when logged, so a slow drift adds up until it shows.
        if (rtt >= kRttLogFloorMs && (rtt > kRttLogAlwaysMs || change > m_lastRtt / 5)) {
            RT_INFO_TRACE_THIS("[RUDP] CRtRudpConnClient::OnTimer, rtt=" << rtt << " BuffSize="
                                                                         << GetSendBufferInUse());
            m_lastRtt = rtt;
        }
    }
    // Reached in every status, so the base class also handles the connect time-out during the
    // handshake.
    CRtRudpConn::OnTimer(aTimer);
}

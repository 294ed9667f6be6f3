/*
 * Drives the calling end of a reliable connection as a state machine over m_status, fed by
 * connector reports, link callbacks, PDUs the base decodes, and timers. TakeLink puts a link under
 * the base and sends the ConnReq; OnRecvConnResp then announces the connection or resumes it.
 * m_Timer changes meaning with the state (handshake limit, keep-alive tick, reconnect window), so
 * a step between those meanings must cancel or reschedule it, while m_ReconnectTimer only spaces
 * attempts. Endings that are reported save the status, call Close_i and then Finish, which picks
 * the listener from the saved status; Disconnect and CancelHandShake close without reporting.
 */
#include "util/network/RtConnRlbTcpClient.h"

#include "util/h/RtDebug.h"
#include "util/h/RtUtilities.h"

namespace {
const uint32_t kClientTypeMask = RT_CONNECTION_TYPE_RLB_TCP;
}  // namespace

void CRtConnRlbTcpClient::RttBag::put(uint32_t aSample) {
    if (m_Samples.size() >= CAPACITY) m_Samples.pop_front();
    if (!m_Samples.empty()) {
        // One late echo must not blow the mean up.
        uint64_t limit = 2ULL * m_Samples.back();
        // The extra 2 lets the bag climb away from zero, where doubling alone would stay stuck:
        // after a newest sample of 0, repeated samples of 100 are stored as 2, 6, 14, 30 and so
        // on.
        if (aSample > limit) aSample = static_cast<uint32_t>(limit + 2);
    }
    m_Samples.push_back(aSample);
}

uint32_t CRtConnRlbTcpClient::RttBag::get() const {
    size_t size = m_Samples.size();
    if (size < CAPACITY) return 0;
    // With 15 samples newest is 3, so indexes 12 to 14 weigh three and the other twelve weigh one,
    // 21 in total. The integer divisor is 15 * 3 / 2 = 22, so fifteen samples of 100 give 2100 /
    // 22 = 95.
    size_t newest = size / 4;
    uint64_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum += (i + newest >= size ? 3ULL : 1ULL) * m_Samples[i];
    return static_cast<uint32_t>(sum / (size * 3 / 2));
}

CRtConnRlbTcpClient::CRtConnRlbTcpClient(uint32_t aType)
    : CRtConnRlbTcp((aType | RT_CONNECTION_TYPE_TCP) & kClientTypeMask), m_dwRtt(0) {}

CRtConnRlbTcpClient::~CRtConnRlbTcpClient() { m_ReconnectTimer.Cancel(); }

void CRtConnRlbTcpClient::SetConnConnector(CConnConnectorT<CRtConnRlbTcpClient>* aConnector) {
    m_pConnector = aConnector;
}

void CRtConnRlbTcpClient::ScheduleConnectTimer(const CRtTimeValue& aTimeout) {
    // In later states m_Timer carries the keep-alive or the reconnect window, which a connect
    // limit must not replace.
    if (m_status == CS_NEW || m_status == CS_FIRST_HANDSHAKE) m_Timer.Schedule(this, aTimeout, 1);
}

void CRtConnRlbTcpClient::CancelHandShake() {
    if (m_status != CS_NEW && m_status != CS_FIRST_HANDSHAKE) return;
    RT_INFO_TRACE_THIS("CRtConnRlbTcpClient::CancelHandShake, status=" << m_status);
    // Finish is not called, so the connect's sink gets no report of a cancelled handshake.
    Close_i(0);
}

RtResult CRtConnRlbTcpClient::GetOption(unsigned int aCommand, void* aArg) {
    if (aCommand == RT_OPT_TRANSPORT_RTT) {
        RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
        *static_cast<uint32_t*>(aArg) = m_dwRtt;
        RT_INFO_TRACE_THIS("CRtConnRlbTcpClient::GetOption rtt=" << m_dwRtt);
        return RT_OK;
    }
    return m_lowerTransport.Get() ? m_lowerTransport->GetOption(aCommand, aArg)
                                  : RT_ERROR_NOT_AVAILABLE;
}

RtResult CRtConnRlbTcpClient::Disconnect(int aReason) {
    if (m_status == CS_CLOSED) return RT_OK;
    RT_INFO_TRACE_THIS("CRtConnRlbTcpClient::Disconnect, reason=" << aReason
                                                                  << " status=" << m_status);
    // Clearing the sink first keeps the user from hearing of a close it asked for. SendDisconn has
    // to precede Close_i, which releases the link it writes to, and CancelConnect has to precede
    // ReleaseConnector, which drops the pointer it needs.
    m_pSink = nullptr;
    m_ReconnectTimer.Cancel();
    SendDisconn();
    Close_i(aReason);
    if (m_pTcpConnector.Get()) m_pTcpConnector->CancelConnect();
    ReleaseConnector();
    return RT_OK;
}

void CRtConnRlbTcpClient::OnConnectIndication(int aReason, IRtTransport* aTrpt,
                                              IRtAcceptorConnectorId* aRequestId) {
    RT_INFO_TRACE_THIS("CRtConnRlbTcpClient::OnConnectIndication, result=" << aReason << " trpt="
                                                                           << (const void*)aTrpt);
    switch (m_status) {
        case CS_NEW:
            if (aReason == RT_OK && aRequestId && aRequestId->IsConnector())
                m_pTcpConnector = static_cast<IRtConnector*>(aRequestId);
            if (aReason == RT_OK) {
                m_status = CS_FIRST_HANDSHAKE;
                // From here aReason also carries TakeLink's result, so a link that cannot be
                // opened ends in the same Close_i and Finish as a failed TCP connect.
                aReason = TakeLink(aTrpt);
            }
            if (aReason == RT_OK) {
                aTrpt->GetOption(RT_OPT_TRANSPORT_PEER_ADDR, &m_addrPeer);
                // A limit already set through ScheduleConnectTimer keeps running; the default only
                // fills in when there is none.
                if (!m_Timer.IsScheduled())
                    m_Timer.Schedule(this, CRtTimeValue(HANDSHAKE_TIMEOUT), 1);
                return;
            }
            Close_i(aReason);
            Finish(aReason, CS_NEW);
            return;
        case CS_RECONNECTING:
            if (aReason == RT_OK && TakeLink(aTrpt) == RT_OK) {
                m_status = CS_RECONNECT_HANDSHAKE;
                return;
            }
            // A failed attempt leaves m_Timer alone, so the reconnect window keeps counting down
            // across attempts.
            StartReconnectWait();
            return;
        default:
            // The client gave up meanwhile; the connector releases the link it made.
            return;
    }
}

RtResult CRtConnRlbTcpClient::TakeLink(IRtTransport* aTrpt) {
    if (!aTrpt) return RT_ERROR_NETWORK_CONNECT_FAILED;
    // Set before the link is opened because OnDisconnect ignores reports from a transport that is
    // not the current one.
    m_lowerTransport = aTrpt;
    RtResult rv = aTrpt->OpenWithSink(this);
    if (RT_FAILED(rv)) {
        m_lowerTransport = nullptr;
        return rv;
    }
    // A ConnReq the transport refuses shows as the link's loss or the handshake's time limit.
    SendConnReq();
    return RT_OK;
}

RtResult CRtConnRlbTcpClient::SendConnReq() {
    // The type travels as the upper 16 bits of the word. On a reconnection the channel and ticket
    // are those saved from the last ConnResp, and the received count tells the peer how far this
    // side got.
    CRtConnRlbTcpPduConnReq req(static_cast<uint16_t>(m_dwType >> 16), m_wChannel, m_wRecvPduCount,
                                m_dwTicket);
    return SendHandshakePdu(req);
}

void CRtConnRlbTcpClient::OnDisconnect(int aReason, IRtTransport* aTrpt) {
    // A late report from a link already dropped or replaced must not disturb the current one.
    if (!m_lowerTransport.Get() || aTrpt != m_lowerTransport.Get()) return;
    RT_INFO_TRACE_THIS("CRtConnRlbTcpClient::OnDisconnect, reason="
                       << aReason << " trpt=" << (const void*)aTrpt << " status=" << m_status);
    unsigned short status = m_status;
    DropLink();
    switch (status) {
        case CS_FIRST_HANDSHAKE:
            Close_i(aReason);
            Finish(aReason, status);
            break;
        case CS_HANDSHAKE_OK:
            if (!(m_dwType & RT_CONNECTION_TYPE_RECONNECT)) {
                Close_i(aReason);
                Finish(aReason, status);
                break;
            }
            // Must come before the Schedule below: the keep-alive runs on the same m_Timer, so
            // cancelling afterwards would remove the window.
            CancelKeepAliveAndFlush();
            // The window runs from the loss, whatever the attempts inside it do.
            m_Timer.Schedule(this, CRtTimeValue(RECONNECT_WINDOW), 1);
            StartReconnectWait();
            break;
        default:
            // Reached when the link is lost during a reconnect handshake; the window started at
            // the original loss is still running. If every TCP connect takes its full 10 s to
            // fail, attempts start 3, 16 and 29 s after the loss, and the window closes at 30 s.
            StartReconnectWait();
            break;
    }
}

void CRtConnRlbTcpClient::StartReconnectWait() {
    m_status = CS_WAITING;
    m_ReconnectTimer.Schedule(this, CRtTimeValue(RECONNECT_DELAY), 1);
}

void CRtConnRlbTcpClient::Reconnect() {
    RT_INFO_TRACE_THIS("CRtConnRlbTcpClient::OnTimer, reconnecting ... ip="
                       << m_addrPeer.GetIpDisplayName() << " port=" << m_addrPeer.GetPort());
    if (m_status != CS_WAITING) return;
    if (!m_pTcpConnector.Get()) {
        // Nothing to connect with: the window closes the connection.
        RT_ERROR_TRACE_THIS("CRtConnRlbTcpClient::OnTimer, no connector to reconnect with.");
        return;
    }
    // A PDU cut off on the old link is not continued on the new one, so parsing has to start
    // clean.
    ForgetReceived();
    // Set before the connect starts, since OnConnectIndication ignores a result that finds the
    // client in CS_WAITING.
    m_status = CS_RECONNECTING;
    CRtTimeValue timeout(RECONNECT_CONNECT_TIMEOUT);
    m_pTcpConnector->AsycConnect(this, m_addrPeer, &timeout, nullptr);
}

void CRtConnRlbTcpClient::OnTimer(CRtTimerWrapper* aId) {
    if (aId == &m_FlushTimer) {
        FlushTick(516);
        return;
    }
    if (aId == &m_ReconnectTimer) {
        Reconnect();
        return;
    }
    unsigned short status = m_status;
    switch (status) {
        case CS_CLOSED:
            return;
        case CS_HANDSHAKE_OK:
            // A false return means OnIdleTimeout has already closed the connection, so no probe
            // follows. The probe carries the low 32 bits of the tick count, which OnRecvRtt
            // compares with the clock when they come back.
            if (KeepAliveTick()) SendRtt(static_cast<uint32_t>(GetTickCountEx()));
            return;
        case CS_NEW:
        case CS_FIRST_HANDSHAKE:
            RT_WARNING_TRACE_THIS(
                "CRtConnRlbTcpClient::OnTimer, handshake timeout! status=" << status);
            Close_i(RT_ERROR_NETWORK_CONNECT_TIMEOUT);
            Finish(RT_ERROR_NETWORK_CONNECT_TIMEOUT, status);
            return;
        // The reconnect window ran out while waiting, connecting or shaking hands. The pending
        // attempt is stopped as well, so that it cannot deliver a link to a closed client.
        default:
            RT_WARNING_TRACE_THIS(
                "CRtConnRlbTcpClient::OnTimer, reconnecting timeout! status=" << status);
            m_ReconnectTimer.Cancel();
            if (m_pTcpConnector.Get()) m_pTcpConnector->CancelConnect();
            Close_i(RT_ERROR_NETWORK_CONNECT_TIMEOUT);
            Finish(RT_ERROR_NETWORK_CONNECT_TIMEOUT, status);
            return;
    }
}

void CRtConnRlbTcpClient::OnRecvConnResp(const CRtConnRlbTcpPduConnResp& aResp) {
    unsigned short status = m_status;
    if (status != CS_FIRST_HANDSHAKE && status != CS_RECONNECT_HANDSHAKE) {
        OnUnexpectedHandshake(aResp.GetType());
        return;
    }
    // Ends the handshake's time limit or the reconnect window.
    m_Timer.Cancel();
    if (aResp.GetResult() != RT_OK) {
        RT_WARNING_TRACE_THIS("CRtConnRlbTcpClient::OnRecvConnResp, handshake failed! rv="
                              << aResp.GetResult() << " status=" << status);
        Close_i(0);
        // The peer's own result is passed on: to the connect's sink for a first handshake, to the
        // user for a refused reconnection, which is not tried again.
        Finish(aResp.GetResult(), status);
        return;
    }
    m_status = CS_HANDSHAKE_OK;
    m_wChannel = aResp.GetChannelId();
    m_wPeerAck = aResp.GetAck();
    m_dwTicket = aResp.GetTicket();
    StartKeepAlive();
    if (status == CS_RECONNECT_HANDSHAKE) {
        RT_INFO_TRACE_THIS("CRtConnRlbTcpClient::OnRecvConnResp, reconnecting case, channel="
                           << m_wChannel << " ack=" << m_wPeerAck);
        // The connector's sink is not called here, because it already heard of the success at the
        // first handshake.
        ResumeOnNewLink(m_wPeerAck);
        return;
    }
    RT_INFO_TRACE_THIS("CRtConnRlbTcpClient::OnRecvConnResp, channel=" << m_wChannel << " connType="
                                                                       << ConnTypeName(m_dwType));
    // Kept for the reconnections.
    CRtAutoPtr<Connector> connector(m_pConnector);
    IRtAcceptorConnectorSink* sink = connector.Get() ? connector->GetConnectorSink() : nullptr;
    if (sink) sink->OnConnectIndication(RT_OK, this, connector.Get());
}

void CRtConnRlbTcpClient::OnRecvDisconn() {
    RT_INFO_TRACE_THIS("CRtConnRlbTcpClient::OnRecvDisconn, trpt="
                       << (const void*)m_lowerTransport.Get() << " status=" << m_status);
    unsigned short status = m_status;
    // A Disconn from the peer is final: even with the reconnect attribute no new link is tried,
    // and none is sent back.
    m_ReconnectTimer.Cancel();
    Close_i(0);
    Finish(RT_ERROR_NETWORK_CONNECTION_CLOSED, status);
}

void CRtConnRlbTcpClient::OnRecvRtt(uint32_t aTimestamp) {
    uint32_t now = static_cast<uint32_t>(GetTickCountEx());
    // A probe stamped 1000 and handled at 1045 gives 45. If the 32-bit tick wraps in between, the
    // sample is 0 instead of a huge difference.
    uint32_t sample = now > aTimestamp ? now - aTimestamp : 0;
    m_RttBag.put(sample);
    m_dwRtt = m_RttBag.get();
    RT_INFO_TRACE_THIS("CRtConnRlbTcp::OnReceive, s="
                       << aTimestamp << " r=" << static_cast<uint32_t>(GetTickCountEx())
                       << " rtt=" << sample << " lastRtt=" << m_dwRtt);
}

void CRtConnRlbTcpClient::OnException(int aReason) {
    if (m_status == CS_CLOSED) return;
    RT_INFO_TRACE_THIS("CRtConnRlbTcpClient::OnException, reason=" << aReason
                                                                   << " status=" << m_status);
    unsigned short status = m_status;
    m_ReconnectTimer.Cancel();
    // Sent while the link still exists, so the peer can learn that the connection is over and not
    // merely its link. A protocol error or stalled PDU ends the connection without a reconnection.
    SendDisconn();
    Close_i(aReason);
    Finish(aReason, status);
}

void CRtConnRlbTcpClient::OnIdleTimeout() {
    RT_WARNING_TRACE_THIS(
        "CRtConnRlbTcpClient::OnTimer, connection idle timeout! time=" << m_wIdleTime);
    Close_i(RT_ERROR_NETWORK_CONNECT_TIMEOUT);
    // Close_i has already changed m_status, so the established state is named outright to make
    // Finish report to the user.
    Finish(RT_ERROR_NETWORK_CONNECT_TIMEOUT, CS_HANDSHAKE_OK);
}

void CRtConnRlbTcpClient::Finish(int aReason, unsigned short aStatusBefore) {
    // This local hold keeps the connector alive during the callback, even if the sink calls
    // Disconnect and so releases m_pConnector. aStatusBefore must be the status read before
    // Close_i, since afterwards it is CS_CLOSED and a failed connect would be reported to the
    // wrong listener.
    CRtAutoPtr<Connector> connector(m_pConnector);
    if (aStatusBefore == CS_NEW || aStatusBefore == CS_FIRST_HANDSHAKE) {
        IRtAcceptorConnectorSink* sink = connector.Get() ? connector->GetConnectorSink() : nullptr;
        if (sink) sink->OnConnectIndication(aReason, nullptr, connector.Get());
    } else if (m_pSink) {
        m_pSink->OnDisconnect(aReason, this);
    }
    ReleaseConnector();
}

void CRtConnRlbTcpClient::ReleaseConnector() {
    m_pTcpConnector = nullptr;
    // May be the last hold on this client; its deletion waits for the timer turn.
    m_pConnector = nullptr;
}

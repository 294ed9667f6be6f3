#include "util/network/RtConnRlbTcp.h"

#include "util/h/RtDebug.h"
#include "util/network/RtConnRlbTcpPduDisconn.h"

CRtConnRlbTcp::CRtConnRlbTcp(uint32_t aType)
    : m_dwType(aType),
      m_wChannel(0),
      m_wPeerAck(0),
      m_dwTicket(0),
      m_SendBuffer(this),
      m_Parser(this),
      m_NoProgress(this),
      m_wRecvPduCount(0),
      m_dwRecvBytes(0),
      m_wKeepAliveInterval(DEFAULT_KEEPALIVE_INTERVAL),
      m_wIdleTime(0),
      m_bReceived(false),
      m_bSent(false),
      m_bBlocked(false) {}

CRtConnRlbTcp::~CRtConnRlbTcp() {
    if (m_status != CS_CLOSED) Close_i(0);
}

RtResult CRtConnRlbTcp::SendData(CRtMessageBlock& aData, int aSendNow, int aHandOver,
                                 DataPriority /*aPriority*/, int aNeedAck) {
    if (m_status == CS_CLOSED) return RT_ERROR_NOT_AVAILABLE;
    if (m_bBlocked || !m_SendBuffer.HaveSpace()) {
        m_bBlocked = true;
        return RT_ERROR_PARTIAL_DATA;
    }
    uint32_t length = aData.GetChainedLength();
    if (length == 0) return RT_OK;

    // Kept until acknowledged, so always a chain of our own; its data blocks are shared.
    CRtMessageBlock* payload = aData.DuplicateChained();
    if (!payload) return RT_ERROR_OUT_OF_MEMORY;
    RtResult rv = m_SendBuffer.AddData(payload, length, aNeedAck);
    if (RT_FAILED(rv)) {
        payload->DestroyChained();
        return rv;
    }
    if (aHandOver) aData.DestroyChained();
    m_bSent = true;

    // Behind a pending block the data waits for the transport's OnSend; without a link it
    // waits for the handshake.
    if (m_status != CS_HANDSHAKE_OK || m_SendBuffer.HaveEncodedData()) return RT_OK;
    // Without send-now a message still leaves at once when nothing is gathering; those handed
    // in before the network thread's next turn gather behind it and leave together then, so
    // that a burst takes few writes while a lone command waits for nothing. While the peer owes
    // an ack for more than it acks at a time, a burst is under way: the message gathers with
    // what follows it in this turn instead of leaving alone.
    if (!aSendNow && !m_FlushTimer.IsScheduled() &&
        m_SendBuffer.GetQueuedSize() > length + ACK_BYTES_THRESHOLD)
        m_FlushTimer.Schedule(this, CRtTimeValue(0L, 0L), 1);
    if (!aSendNow && m_FlushTimer.IsScheduled() && m_SendBuffer.HaveSpace()) return RT_OK;
    m_SendBuffer.SendBuffer();
    if (!aSendNow && !m_FlushTimer.IsScheduled())
        m_FlushTimer.Schedule(this, CRtTimeValue(0L, 0L), 1);
    return RT_OK;
}

RtResult CRtConnRlbTcp::SetOption(unsigned int aCommand, void* aArg) {
    switch (aCommand) {
        case RT_OPT_TRANSPORT_MAX_SEND_BUFFER:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            m_SendBuffer.SetMaxSize(*static_cast<uint32_t*>(aArg));
            RT_INFO_TRACE_THIS(
                "CRtConnRlbTcp::SetOption, new buffer max size=" << m_SendBuffer.GetMaxSize());
            return RT_OK;
        case RT_OPT_TRANSPORT_KEEPALIVE_INTERVAL: {
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            uint16_t interval = *static_cast<uint16_t*>(aArg);
            // A repeating timer of no interval would spin the network thread.
            if (interval == 0) {
                RT_WARNING_TRACE_THIS("CRtConnRlbTcp::SetOption, invalid keepalive interval=0");
                return RT_ERROR_INVALID_ARG;
            }
            m_wKeepAliveInterval = interval;
            RT_INFO_TRACE_THIS(
                "CRtConnRlbTcp::SetOption, new keepalive interval=" << m_wKeepAliveInterval);
            if (m_status == CS_HANDSHAKE_OK) StartKeepAlive();
            return RT_OK;
        }
        default:
            return m_lowerTransport.Get() ? m_lowerTransport->SetOption(aCommand, aArg)
                                          : RT_ERROR_NOT_AVAILABLE;
    }
}

RtResult CRtConnRlbTcp::GetOption(unsigned int aCommand, void* aArg) {
    switch (aCommand) {
        case RT_OPT_TRANSPORT_TYPE:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            *static_cast<uint32_t*>(aArg) = m_dwType;
            return RT_OK;
        case RT_OPT_TRANSPORT_MAX_SEND_BUFFER:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            *static_cast<uint32_t*>(aArg) = m_SendBuffer.GetMaxSize();
            return RT_OK;
        case RT_OPT_TRANSPORT_KEEPALIVE_INTERVAL:
            RT_ASSERTE_RETURN(aArg, RT_ERROR_INVALID_ARG);
            *static_cast<uint16_t*>(aArg) = m_wKeepAliveInterval;
            return RT_OK;
        default:
            return m_lowerTransport.Get() ? m_lowerTransport->GetOption(aCommand, aArg)
                                          : RT_ERROR_NOT_AVAILABLE;
    }
}

void CRtConnRlbTcp::OnReceive(CRtMessageBlock& aData, IRtTransport* /*aTrpt*/,
                              CRtTransportParameter* /*aPara*/) {
    m_bReceived = true;
    RtResult rv = m_Parser.Append(aData);
    CRtConnRlbTcpPduParser::Unit unit;
    while (RT_SUCCEEDED(rv)) {
        rv = m_Parser.Parse(unit);
        if (RT_SUCCEEDED(rv) && !HandleUnit(unit)) return;
    }
    // The parser has logged why it refused the stream.
    if (rv != RT_ERROR_PARTIAL_DATA) {
        OnException(rv);
        return;
    }
    if (m_Parser.HoldsPartOfPdu())
        m_NoProgress.Progress();
    else
        m_NoProgress.Stop();
    // A one-way stream still frees the sender's buffer. One ack for the whole delivery frees
    // all the sender wrote at once, so its next write can be as large as its last.
    if (m_dwRecvBytes > ACK_BYTES_THRESHOLD) SendKeepAlive();
}

bool CRtConnRlbTcp::HandleUnit(CRtConnRlbTcpPduParser::Unit& aUnit) {
    switch (aUnit.kind) {
        case CRtConnRlbTcpPduParser::KIND_CONN_REQ:
            OnRecvConnReq(aUnit.connReq);
            break;
        case CRtConnRlbTcpPduParser::KIND_CONN_RESP:
            OnRecvConnResp(aUnit.connResp);
            break;
        case CRtConnRlbTcpPduParser::KIND_DISCONN:
            // The connection is closed by now; what follows in the delivery is not looked at.
            OnRecvDisconn();
            return false;
        case CRtConnRlbTcpPduParser::KIND_KEEPALIVE:
            if (m_dwType & RT_CONNECTION_TYPE_SEND_ACK) OnRecvAck(aUnit.keepalive.GetAck());
            break;
        case CRtConnRlbTcpPduParser::KIND_RTT:
            OnRecvRtt(aUnit.rtt.GetTimestamp());
            break;
        case CRtConnRlbTcpPduParser::KIND_DATA_HEAD:
            // The ack frees the peer's room while a long payload is still on its way.
            m_wPeerAck = aUnit.data.GetAck();
            if (CRtConnRlbTcpPduData::CarriesAck(aUnit.data.GetType())) OnRecvAck(m_wPeerAck);
            break;
        case CRtConnRlbTcpPduParser::KIND_DATA:
            OnRecvData(aUnit);
            break;
    }
    // A refused handshake, a resumption that moved the link elsewhere, a user's Disconnect:
    // without a link the rest of the delivery is not this connection's any more.
    return m_lowerTransport.Get() != nullptr;
}

void CRtConnRlbTcp::OnRecvData(CRtConnRlbTcpPduParser::Unit& aUnit) {
    CRtConnRlbTcpPduData& pdu = aUnit.data;
    if (!pdu.GetPayload()) {
        // This sender never makes one; counting it would shift the acknowledgements.
        RT_ERROR_TRACE_THIS("CRtConnRlbTcp::OnReceive, empty data pdu, type="
                            << static_cast<unsigned>(pdu.GetType()));
        OnException(RT_ERROR_NETWORK_INVALID_PDU_TYPE);
        return;
    }
    if (pdu.GetType() == CRtConnRlbTcpPduBase::TYPE_DATA_NEED_ACK) {
        ++m_wRecvPduCount;
        m_dwRecvBytes += pdu.GetLength();
    }
    if (m_pSink) m_pSink->OnReceive(*pdu.GetPayload(), this, nullptr);
    pdu.Release();
}

void CRtConnRlbTcp::OnSend(IRtTransport* /*aTrpt*/, CRtTransportParameter* /*aPara*/) {
    // Queued data must not overtake a handshake that is still unanswered.
    if (m_status != CS_HANDSHAKE_OK) return;
    // What gathered while the transport was full goes behind the rest in the same write.
    if (m_SendBuffer.SendBuffer() != RT_OK && m_SendBuffer.HaveEncodedData()) return;
    ResumeUserSend();
}

void CRtConnRlbTcp::OnNoProgress() {
    RT_WARNING_TRACE_THIS(
        "CRtConnRlbTcp::OnTimer, partly received pdu made no progress, close. have="
        << m_Parser.GetBufferedLength() << " status=" << m_status);
    OnException(RT_ERROR_NETWORK_CONNECTION_LOST);
}

void CRtConnRlbTcp::OnRecvConnReq(const CRtConnRlbTcpPduConnReq& aReq) {
    OnUnexpectedHandshake(aReq.GetType());
}

void CRtConnRlbTcp::OnRecvConnResp(const CRtConnRlbTcpPduConnResp& aResp) {
    OnUnexpectedHandshake(aResp.GetType());
}

void CRtConnRlbTcp::OnUnexpectedHandshake(unsigned aType) {
    RT_ERROR_TRACE_THIS("CRtConnRlbTcp::OnReceive, unexpected pdu type=" << aType
                                                                         << " status=" << m_status);
    OnException(RT_ERROR_NETWORK_INVALID_PDU_TYPE);
}

bool CRtConnRlbTcp::KeepAliveTick() {
    if (m_bReceived) {
        m_wIdleTime = 0;
        m_bReceived = false;
    } else {
        unsigned idle = static_cast<unsigned>(m_wIdleTime) + m_wKeepAliveInterval;
        m_wIdleTime = idle > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(idle);
        if (m_wIdleTime >= IDLE_TIMEOUT) {
            OnIdleTimeout();
            return false;
        }
    }
    if (!m_bSent) SendKeepAlive();
    m_bSent = false;
    return true;
}

void CRtConnRlbTcp::FlushTick(int aAssertLine) {
    // OnSend goes on with the queue once the transport has taken the waiting bytes.
    if (m_SendBuffer.HaveEncodedData()) return;
    if (m_status == CS_HANDSHAKE_OK) {
        m_SendBuffer.SendBuffer();
        return;
    }
    RT_ERROR_TRACE("../../../src/util/network/RtConnRlbTcp:"
                   << aAssertLine << " Assert failed: m_status==CS_HANDSHAKE_OK");
}

void CRtConnRlbTcp::StartKeepAlive() {
    if (m_dwType & RT_CONNECTION_TYPE_KEEPALIVE)
        m_Timer.Schedule(this, CRtTimeValue(m_wKeepAliveInterval), 0);
}

void CRtConnRlbTcp::CancelKeepAliveAndFlush() {
    m_Timer.Cancel();
    m_FlushTimer.Cancel();
}

void CRtConnRlbTcp::OnRecvAck(uint16_t aAck) {
    if (m_SendBuffer.OnRecvAck(aAck)) ResumeUserSend();
}

void CRtConnRlbTcp::SendKeepAlive() {
    if (m_status != CS_HANDSHAKE_OK) return;
    // An ack never waits for the gathering to end: what gathered leaves now and carries it.
    if (!m_SendBuffer.IsDataSetEmpty()) {
        m_SendBuffer.SendBuffer();
        return;
    }
    m_SendBuffer.SendKeepAlive();
}

void CRtConnRlbTcp::SendRtt(uint32_t aTimestamp) {
    if (m_status == CS_HANDSHAKE_OK) m_SendBuffer.SendRtt(aTimestamp);
}

void CRtConnRlbTcp::SendDisconn() {
    if (m_status != CS_HANDSHAKE_OK) return;
    // The Disconn must not overtake data the transport has not taken yet.
    if (m_SendBuffer.SendEncodedData() != RT_OK) return;
    if (m_SendBuffer.SendBuffer() != RT_OK) return;
    SendHandshakePdu(CRtConnRlbTcpPduDisconn());
}

void CRtConnRlbTcp::Close_i(int aReason) {
    m_status = CS_CLOSED;
    CancelKeepAliveAndFlush();
    if (m_lowerTransport.Get()) {
        CRtAutoPtr<IRtTransport> lower(m_lowerTransport);
        m_lowerTransport = nullptr;
        lower->Disconnect(aReason);
    }
    ForgetReceived();
}

void CRtConnRlbTcp::DropLink() {
    m_lowerTransport = nullptr;
    ForgetReceived();
    m_SendBuffer.ReleaseEncodedData();
}

void CRtConnRlbTcp::ForgetReceived() {
    m_Parser.Reset();
    m_NoProgress.Stop();
}

void CRtConnRlbTcp::ResumeOnNewLink(uint16_t aPeerAck) {
    m_status = CS_HANDSHAKE_OK;
    m_dwRecvBytes = 0;
    m_bReceived = false;
    m_bSent = false;
    m_wIdleTime = 0;
    CancelKeepAliveAndFlush();
    StartKeepAlive();
    m_wPeerAck = aPeerAck;
    m_SendBuffer.OnReconnect(aPeerAck);
    ResumeUserSend();
}

void CRtConnRlbTcp::ResumeUserSend() {
    if (!m_bBlocked || !m_SendBuffer.HaveSpace()) return;
    m_bBlocked = false;
    // What the user sends from its OnSend gathers and leaves together at the next turn.
    if (m_status == CS_HANDSHAKE_OK && !m_FlushTimer.IsScheduled())
        m_FlushTimer.Schedule(this, CRtTimeValue(0L, 0L), 1);
    if (m_pSink) m_pSink->OnSend(this, nullptr);
}

const char* CRtConnRlbTcp::ConnTypeName(uint32_t aType) {
    if (aType == RT_CONNECTION_TYPE_PKG_TCP) return "[Package-TCP]";
    if (aType == RT_CONNECTION_TYPE_RLB_TCP) return "[Reliable-TCP]";
    return "Unknown";
}

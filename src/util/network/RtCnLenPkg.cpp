#include "util/network/RtCnLenPkg.h"

#include "util/h/RtByteStream.h"
#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"

CLenPkgConn::CLenPkgConn(unsigned aType)
    : CPkgSender(aType, RT_CONNECTION_TYPE_LENGTH_PACKAGE),
      m_pMbRecv(nullptr),
      m_pMbRemain(nullptr),
      m_dwNeedLen(kHeaderLength),
      m_dwPkgLen(0),
      m_pLenConnector(nullptr),
      m_NoProgress(this) {}

CLenPkgConn::~CLenPkgConn() { DropReceived(); }

void CLenPkgConn::Reset4Recv() {
    m_dwNeedLen = kHeaderLength;
    m_dwPkgLen = 0;
}

RtResult CLenPkgConn::SendData(CRtMessageBlock& aData, int /*aSendNow*/, int aHandOver,
                               DataPriority /*aPriority*/, int /*aNeedAck*/) {
    if (m_status != STATUS_OPEN || !m_lowerTransport.Get()) {
        RT_WARNING_TRACE_THIS(
            "CLenPkgConn::SendData RT_ERROR_NOT_AVAILABLE, m_status=" << m_status);
        return RT_ERROR_NOT_AVAILABLE;
    }
    if (m_pMbSend) return RT_ERROR_PARTIAL_DATA;

    unsigned dwDataLen = aData.GetChainedLength();
    RT_ASSERTE_RETURN(dwDataLen > 0, RT_OK);
    if (dwDataLen > kMaxFrameLength) {
        RT_WARNING_TRACE_THIS("CLenPkgConn::SendData, message too long. len="
                              << dwDataLen << " max=" << kMaxFrameLength);
        return RT_ERROR_INVALID_ARG;
    }

    // Header and message form one chain; the message bytes are not copied.
    CRtMessageBlock header(kHeaderLength);
    CRtByteStreamIntel(header) << dwDataLen;
    header.Append(&aData);
    RtResult rv = SendOrKeep(header);
    if (rv != RT_OK) {
        RT_WARNING_TRACE_THIS("CLenPkgConn::SendData, send failed! len=" << dwDataLen
                                                                         << " rv=" << rv);
        return rv;
    }
    if (m_pMbSend) RT_WARNING_TRACE_THIS("CLenPkgConn::SendData, len=" << dwDataLen);
    if (aHandOver) aData.DestroyChained();
    return RT_OK;
}

RtResult CLenPkgConn::SendData_i() {
    RtResult rv = Flush();
    if (rv != RT_OK) {
        RT_WARNING_TRACE_THIS("CLenPkgConn::SendData_i, len="
                              << (m_pMbSend ? m_pMbSend->GetChainedLength() : 0) << " rv=" << rv);
    }
    return rv;
}

void CLenPkgConn::OnConnectIndication(int aReason, IRtTransport* aTrpt,
                                      IRtAcceptorConnectorId* /*aRequestId*/) {
    RT_INFO_TRACE("CLenPkgConn::OnConnectIndication(), m_lowerTransport = "
                  << (const void*)m_lowerTransport.Get() << ", aTrpt = " << (const void*)aTrpt);
    ReportConnect(aReason, aTrpt, m_pLenConnector, m_pLenAcceptor.Get());
}

void CLenPkgConn::OnReceive(CRtMessageBlock& aData, IRtTransport* /*aTrpt*/,
                            CRtTransportParameter* aPara) {
    CRtMessageBlock* incoming = aData.DuplicateChained();
    if (!incoming) {
        RT_ERROR_TRACE_THIS("CLenPkgConn::OnReceive, DuplicateChained() failed!");
        CloseConnection(RT_ERROR_OUT_OF_MEMORY, RT_ERROR_OUT_OF_MEMORY);
        return;
    }
    if (m_pMbRemain) {
        m_pMbRemain->Append(incoming);
        m_pMbRecv = m_pMbRemain;
        m_pMbRemain = nullptr;
    } else {
        if (m_pMbRecv) m_pMbRecv->DestroyChained();
        m_pMbRecv = incoming;
    }

    while (m_pMbRecv && m_pMbRecv->GetChainedLength() > 0) {
        if (m_pMbRecv->GetChainedLength() < m_dwNeedLen) {
            m_pMbRemain = m_pMbRecv;
            m_pMbRecv = nullptr;
            break;
        }
        if (m_dwPkgLen == 0) {
            uint32_t length = PeekFrameLength();
            if (length == 0 || length > kMaxFrameLength) {
                RT_WARNING_TRACE_THIS("CLenPkgConn::OnReceive, bad frame length, close. len="
                                      << length << " max=" << kMaxFrameLength);
                DropReceived();
                CloseConnection(RT_ERROR_NETWORK_SOCKET_ERROR, RT_ERROR_NETWORK_SOCKET_ERROR);
                return;
            }
            m_dwPkgLen = length;
            m_dwNeedLen = kHeaderLength + length;
            continue;
        }
        TakeFrame(aPara);
        Reset4Recv();
    }
    if (m_pMbRecv) m_pMbRecv = m_pMbRecv->ReclaimGarbage();
    if (m_pMbRemain) m_pMbRemain = m_pMbRemain->ReclaimGarbage();
    HoldPartialFrame();
}

void CLenPkgConn::HoldPartialFrame() {
    const unsigned held = m_pMbRemain ? m_pMbRemain->GetChainedLength() : 0;
    if (held == 0) {
        CRtHeldBytes::Instance().Hold(this, 0);
        m_NoProgress.Stop();
        return;
    }
    if (!CRtHeldBytes::Instance().Hold(this, held)) {
        ShedHeldBytes();
        return;
    }
    m_NoProgress.Progress();
}

void CLenPkgConn::OnNoProgress() {
    RT_WARNING_TRACE_THIS(
        "CLenPkgConn::OnTimer, partly received frame made no progress, close. have="
        << (m_pMbRemain ? m_pMbRemain->GetChainedLength() : 0) << " need=" << m_dwNeedLen);
    DropReceived();
    CloseConnection(RT_ERROR_NETWORK_CONNECTION_LOST, RT_ERROR_NETWORK_CONNECTION_LOST);
}

void CLenPkgConn::ShedHeldBytes() {
    RT_WARNING_TRACE_THIS("CLenPkgConn::ShedHeldBytes, partly received frame dropped, close. have="
                          << (m_pMbRemain ? m_pMbRemain->GetChainedLength() : 0)
                          << " need=" << m_dwNeedLen);
    DropReceived();
    CloseConnection(RT_ERROR_OUT_OF_MEMORY, RT_ERROR_OUT_OF_MEMORY);
}

uint32_t CLenPkgConn::PeekFrameLength() const {
    char bytes[kHeaderLength];
    m_pMbRecv->Peek(bytes, kHeaderLength);
    CRtMessageBlock header(kHeaderLength, bytes, 0, kHeaderLength);
    unsigned length = 0;
    CRtByteStreamIntel(header) >> length;
    return length;
}

void CLenPkgConn::TakeFrame(CRtTransportParameter* aPara) {
    m_pMbRecv->AdvanceChainedReadPtr(kHeaderLength);
    if (m_status == STATUS_CLOSED || !m_pSink) {
        m_pMbRecv->AdvanceChainedReadPtr(m_dwPkgLen);
        return;
    }
    CRtMessageBlock* rest = m_pMbRecv->Disjoint(m_dwPkgLen);
    if (!rest && m_pMbRecv->GetChainedLength() != m_dwPkgLen) {
        RT_ERROR_TRACE_THIS("CLenPkgConn::TakeFrame, Disjoint() failed! len=" << m_dwPkgLen);
        DropReceived();
        CloseConnection(RT_ERROR_OUT_OF_MEMORY, RT_ERROR_OUT_OF_MEMORY);
        return;
    }
    CRtMessageBlock* frame = m_pMbRecv->ReclaimGarbage();
    m_pMbRecv = rest;
    m_pSink->OnReceive(*frame, this, aPara);
    frame->DestroyChained();
}

void CLenPkgConn::OnSend(IRtTransport* /*aTrpt*/, CRtTransportParameter* aPara) {
    RT_INFO_TRACE_THIS("CLenPkgConn::OnSend");
    ResumeSending(aPara);
}

void CLenPkgConn::OnDisconnect(int aReason, IRtTransport* aTrpt) {
    RT_INFO_TRACE_THIS(
        "CLenPkgConn::OnDisconnect reason = " << aReason << " transport = " << (const void*)aTrpt);
    unsigned pending = m_pMbRemain ? m_pMbRemain->GetChainedLength() : 0;
    if (pending > 0) {
        RT_WARNING_TRACE_THIS("CLenPkgConn::OnDisconnect, incomplete frame dropped. have="
                              << pending << " need=" << m_dwNeedLen);
    }
    DropReceived();
    CPkgSender::OnDisconnect(aReason, aTrpt);
}

void CLenPkgConn::DropReceived() {
    if (m_pMbRecv) m_pMbRecv->DestroyChained();
    if (m_pMbRemain) m_pMbRemain->DestroyChained();
    m_pMbRecv = nullptr;
    m_pMbRemain = nullptr;
    Reset4Recv();
    CRtHeldBytes::Instance().Hold(this, 0);
    m_NoProgress.Stop();
}

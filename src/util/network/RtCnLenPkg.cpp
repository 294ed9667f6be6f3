#include "util/network/RtCnLenPkg.h"

#include <algorithm>

#include "util/h/RtDebug.h"
#include "util/h/RtMessageBlock.h"

namespace {
// The frame header: the payload length, least significant byte first.
void PutFrameLength(char* aHeader, uint32_t aLength) {
    for (int i = 0; i < CLenPkgConn::kHeaderLength; ++i)
        aHeader[i] = static_cast<char>((aLength >> (8 * i)) & 0xFF);
}

uint32_t FrameLengthAt(const char* aHeader) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(aHeader);
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}
}  // namespace

CLenPkgConn::CLenPkgConn(unsigned aType)
    : CPkgSender(aType, RT_CONNECTION_TYPE_LENGTH_PACKAGE),
      m_pMbRemain(nullptr),
      m_pMbRemainTail(nullptr),
      m_dwHeld(0),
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

    // Header and message form one chain; neither is allocated nor are the message bytes
    // copied, unless the socket leaves some of them waiting.
    char headerBytes[kHeaderLength];
    PutFrameLength(headerBytes, dwDataLen);
    CRtMessageBlock header(kHeaderLength, headerBytes, 0, kHeaderLength);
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
    // The caller's blocks are read where they lie and never consumed.
    for (const CRtMessageBlock* mb = &aData; mb; mb = mb->GetNext()) {
        const char* bytes = mb->GetTopLevelReadPtr();
        unsigned left = mb->GetTopLevelLength();
        while (left > 0) {
            unsigned used = CutFrom(bytes, left, aPara);
            if (used == 0) {
                // The connection has ended: nothing more is cut, held or watched.
                DropReceived();
                return;
            }
            bytes += used;
            left -= used;
        }
    }
    HoldPartialFrame();
}

unsigned CLenPkgConn::CutFrom(const char* aBytes, unsigned aLength, CRtTransportParameter* aPara) {
    if (m_dwHeld == 0) {
        if (aLength < kHeaderLength) return Hold(aBytes, aLength) ? aLength : 0;
        if (!TakeFrameLength(aBytes)) return 0;
        if (aLength < m_dwNeedLen) return Hold(aBytes, aLength) ? aLength : 0;
        const unsigned frame = m_dwNeedLen;
        CRtMessageBlock payload(m_dwPkgLen, aBytes + kHeaderLength, 0, m_dwPkgLen);
        Reset4Recv();
        return Deliver(payload, aPara) ? frame : 0;
    }
    if (m_dwPkgLen == 0) {
        // The header itself came in pieces.
        const unsigned taken = std::min(aLength, kHeaderLength - m_dwHeld);
        if (!Hold(aBytes, taken)) return 0;
        if (m_dwHeld == kHeaderLength) {
            char header[kHeaderLength];
            m_pMbRemain->Peek(header, kHeaderLength);
            if (!TakeFrameLength(header)) return 0;
        }
        return taken;
    }
    const unsigned missing = m_dwNeedLen - m_dwHeld;
    if (aLength < missing) return Hold(aBytes, aLength) ? aLength : 0;
    return TakeHeldFrame(aBytes, missing, aPara) ? missing : 0;
}

bool CLenPkgConn::TakeFrameLength(const char* aHeader) {
    const uint32_t length = FrameLengthAt(aHeader);
    if (length == 0 || length > kMaxFrameLength) {
        RT_WARNING_TRACE_THIS("CLenPkgConn::OnReceive, bad frame length, close. len="
                              << length << " max=" << kMaxFrameLength);
        DropReceived();
        CloseConnection(RT_ERROR_NETWORK_SOCKET_ERROR, RT_ERROR_NETWORK_SOCKET_ERROR);
        return false;
    }
    m_dwPkgLen = length;
    m_dwNeedLen = kHeaderLength + length;
    return true;
}

bool CLenPkgConn::Hold(const char* aBytes, unsigned aLength) {
    // A window that begins at aBytes, so that its duplicate copies these bytes only.
    CRtMessageBlock window(aLength, aBytes, 0, aLength);
    CRtMessageBlock* copy = window.DuplicateTopLevel();
    if (!copy) {
        RT_ERROR_TRACE_THIS("CLenPkgConn::OnReceive, DuplicateTopLevel() failed!");
        DropReceived();
        CloseConnection(RT_ERROR_OUT_OF_MEMORY, RT_ERROR_OUT_OF_MEMORY);
        return false;
    }
    if (m_pMbRemainTail)
        m_pMbRemainTail->Append(copy);
    else
        m_pMbRemain = copy;
    m_pMbRemainTail = copy;
    m_dwHeld += aLength;
    return true;
}

bool CLenPkgConn::TakeHeldFrame(const char* aBytes, unsigned aLength,
                                CRtTransportParameter* aPara) {
    // The frame's last bytes join the held ones in place; the chain is taken out first, so that
    // whatever the user does meanwhile finds nothing held.
    CRtMessageBlock last(aLength, aBytes, 0, aLength);
    CRtMessageBlock* frame = m_pMbRemain;
    m_pMbRemainTail->Append(&last);
    m_pMbRemain = m_pMbRemainTail = nullptr;
    m_dwHeld = 0;
    Reset4Recv();
    frame->AdvanceChainedReadPtr(kHeaderLength);
    // The blocks that held only header bytes go now; the rest, and the window, stay.
    frame = frame->ReclaimGarbage();
    const bool goOn = Deliver(*frame, aPara);
    frame->DestroyChained();
    return goOn;
}

bool CLenPkgConn::Deliver(CRtMessageBlock& aPayload, CRtTransportParameter* aPara) {
    if (m_status == STATUS_CLOSED || !m_pSink) return true;
    m_pSink->OnReceive(aPayload, this, aPara);
    return m_status != STATUS_CLOSED;
}

void CLenPkgConn::HoldPartialFrame() {
    if (m_dwHeld == 0) {
        CRtHeldBytes::Instance().Hold(this, 0);
        m_NoProgress.Stop();
        return;
    }
    if (!CRtHeldBytes::Instance().Hold(this, m_dwHeld)) {
        ShedHeldBytes();
        return;
    }
    m_NoProgress.Progress();
}

void CLenPkgConn::OnNoProgress() {
    RT_WARNING_TRACE_THIS(
        "CLenPkgConn::OnTimer, partly received frame made no progress, close. have="
        << m_dwHeld << " need=" << m_dwNeedLen);
    DropReceived();
    CloseConnection(RT_ERROR_NETWORK_CONNECTION_LOST, RT_ERROR_NETWORK_CONNECTION_LOST);
}

void CLenPkgConn::ShedHeldBytes() {
    RT_WARNING_TRACE_THIS("CLenPkgConn::ShedHeldBytes, partly received frame dropped, close. have="
                          << m_dwHeld << " need=" << m_dwNeedLen);
    DropReceived();
    CloseConnection(RT_ERROR_OUT_OF_MEMORY, RT_ERROR_OUT_OF_MEMORY);
}

void CLenPkgConn::OnSend(IRtTransport* /*aTrpt*/, CRtTransportParameter* aPara) {
    RT_INFO_TRACE_THIS("CLenPkgConn::OnSend");
    ResumeSending(aPara);
}

void CLenPkgConn::OnDisconnect(int aReason, IRtTransport* aTrpt) {
    RT_INFO_TRACE_THIS(
        "CLenPkgConn::OnDisconnect reason = " << aReason << " transport = " << (const void*)aTrpt);
    if (m_dwHeld > 0) {
        RT_WARNING_TRACE_THIS("CLenPkgConn::OnDisconnect, incomplete frame dropped. have="
                              << m_dwHeld << " need=" << m_dwNeedLen);
    }
    DropReceived();
    CPkgSender::OnDisconnect(aReason, aTrpt);
}

void CLenPkgConn::DropReceived() {
    if (m_pMbRemain) m_pMbRemain->DestroyChained();
    m_pMbRemain = m_pMbRemainTail = nullptr;
    m_dwHeld = 0;
    Reset4Recv();
    CRtHeldBytes::Instance().Hold(this, 0);
    m_NoProgress.Stop();
}

#include "util/network/RtConnRlbTcpSendBuffer.h"

#include "util/h/RtDebug.h"
#include "util/network/RtConnRlbTcpPduKeepalive.h"
#include "util/network/RtConnRlbTcpPduRtt.h"

CRtConnRlbTcpSendBuffer::RlbTcpPduDataPoolType CRtConnRlbTcpSendBuffer::s_pduDataPool;

namespace {
// The whole PDU as a chain of duplicates that the pending block owns, the payload shared rather
// than copied; NULL without memory.
template <class PduType>
CRtMessageBlock* EncodeCopy(PduType& aPdu) {
    CRtMessageBlock fixedPart(CRtConnRlbTcpPduBase::GetFixLength(aPdu.GetType()));
    if (RT_FAILED(aPdu.Encode(fixedPart))) return NULL;
    return fixedPart.DuplicateChained();
}
}  // namespace

CRtConnRlbTcpSendBuffer::CRtConnRlbTcpSendBuffer(IRtConnRlbTcpSendBufferOwner* aOwner)
    : m_pOwner(aOwner),
      m_maxSize(DEFAULT_MAX_SIZE),
      m_queuedSize(0),
      m_sentCount(0),
      m_pPending(NULL),
      m_pPendingTail(NULL) {}

CRtConnRlbTcpSendBuffer::~CRtConnRlbTcpSendBuffer() { Release(); }

RtResult CRtConnRlbTcpSendBuffer::AddData(CRtMessageBlock* aPayload, uint32_t aLength,
                                          int aNeedAck) {
    // The length goes on the wire: a wrong one would shift every PDU behind it.
    if (!aPayload || aLength == 0 || aLength > CRtConnRlbTcpPduData::MAX_PAYLOAD_LENGTH ||
        aPayload->GetChainedLength() != aLength) {
        RT_ERROR_TRACE_THIS("CRtConnRlbTcpSendBuffer::AddData, invalid payload, len="
                            << aLength
                            << " chained=" << (aPayload ? aPayload->GetChainedLength() : 0));
        return RT_ERROR_INVALID_ARG;
    }
    unsigned char type = CRtConnRlbTcpPduBase::TYPE_DATA;
    if (m_pOwner->GetConnType() & RT_CONNECTION_TYPE_SEND_ACK)
        type = aNeedAck ? CRtConnRlbTcpPduBase::TYPE_DATA_NEED_ACK
                        : CRtConnRlbTcpPduBase::TYPE_DATA_WITH_ACK;

    CRtConnRlbTcpPduData* pdu = s_pduDataPool.New();
    pdu->Initialize(type, aPayload, aLength);
    m_sendQueue.push_back(pdu);
    m_queuedSize += aLength;
    return RT_OK;
}

RtResult CRtConnRlbTcpSendBuffer::SendBuffer() {
    while (!m_sendQueue.empty()) {
        CRtConnRlbTcpPduData* pdu = m_sendQueue.front();
        pdu->SetAck(m_pOwner->GetRecvPduCount());
        // Nothing changes before the copy exists, so a PDU is never half taken.
        CRtMessageBlock* encoded = EncodeCopy(*pdu);
        if (!encoded) {
            RT_ERROR_TRACE_THIS(
                "CRtConnRlbTcpSendBuffer::SendBuffer, can't encode, len=" << pdu->GetLength());
            return RT_ERROR_OUT_OF_MEMORY;
        }
        // Into an empty pending block the ack leaves now; behind waiting bytes it leaves later,
        // and the counter keeps running until a keep-alive or the next flush.
        if (!m_pPending) m_pOwner->ResetRecvBytes();
        AppendPending(encoded);
        m_sendQueue.pop_front();
        if (pdu->GetType() == CRtConnRlbTcpPduBase::TYPE_DATA_NEED_ACK) {
            ++m_sentCount;
            m_unackedQueue.push_back(pdu);
        } else {
            m_queuedSize -= pdu->GetLength();
            s_pduDataPool.Delete(pdu);
        }
    }
    return SendEncodedData();
}

RtResult CRtConnRlbTcpSendBuffer::SendEncodedData() {
    if (!m_pPending) return RT_OK;
    IRtTransport* transport = m_pOwner->GetSendTransport();
    if (!transport) return RT_ERROR_NOT_AVAILABLE;

    RtResult rv = transport->SendData(*m_pPending, 1, 0, IRtTransport::DP_MEDIUM, 1);
    if (rv == RT_OK) {
        ReleaseEncodedData();
        return RT_OK;
    }
    // The transport moved the read positions over what it wrote.
    m_pPending = m_pPending->ReclaimGarbage();
    if (!m_pPending) m_pPendingTail = NULL;
    return rv;
}

template <class PduType>
RtResult CRtConnRlbTcpSendBuffer::SendControl(PduType& aPdu) {
    CRtMessageBlock* encoded = EncodeCopy(aPdu);
    if (!encoded) {
        RT_ERROR_TRACE_THIS("CRtConnRlbTcpSendBuffer::SendControl, can't encode, type="
                            << static_cast<unsigned>(aPdu.GetType()));
        return RT_ERROR_OUT_OF_MEMORY;
    }
    // Behind waiting bytes it goes when the transport takes them.
    bool waiting = m_pPending != NULL;
    AppendPending(encoded);
    return waiting ? RT_OK : SendEncodedData();
}

RtResult CRtConnRlbTcpSendBuffer::SendKeepAlive() {
    m_pOwner->ResetRecvBytes();
    CRtConnRlbTcpPduKeepalive keepalive(m_pOwner->GetRecvPduCount());
    return SendControl(keepalive);
}

RtResult CRtConnRlbTcpSendBuffer::SendRtt(uint32_t aTimestamp) {
    CRtConnRlbTcpPduRtt rtt(aTimestamp);
    return SendControl(rtt);
}

bool CRtConnRlbTcpSendBuffer::OnRecvAck(uint16_t aAck) {
    if (m_unackedQueue.empty()) return HaveSpace();

    unsigned kept = GetUnackedCount();
    unsigned count = static_cast<uint16_t>(kept + aAck - m_sentCount);
    if (count > kept) {
        // No peer of this protocol acks more than it was sent.
        RT_WARNING_TRACE_THIS("CRtConnRlbTcpSendBuffer::OnRecvAck, ack beyond the kept pdus, ack="
                              << aAck << " sent=" << m_sentCount << " kept=" << kept);
        count = kept;
    }
    for (unsigned i = 0; i < count; ++i) {
        CRtConnRlbTcpPduData* pdu = m_unackedQueue.front();
        m_unackedQueue.pop_front();
        m_queuedSize -= pdu->GetLength();
        s_pduDataPool.Delete(pdu);
    }
    return HaveSpace();
}

RtResult CRtConnRlbTcpSendBuffer::OnReconnect(uint16_t aAck) {
    OnRecvAck(aAck);
    // The resent PDUs keep their numbers, which follow the peer's count.
    m_sentCount = static_cast<uint16_t>(aAck + m_unackedQueue.size());
    for (CRtConnRlbTcpPduData* pdu : m_unackedQueue) {
        pdu->SetAck(m_pOwner->GetRecvPduCount());
        CRtMessageBlock* encoded = EncodeCopy(*pdu);
        if (!encoded) {
            RT_ERROR_TRACE_THIS(
                "CRtConnRlbTcpSendBuffer::OnReconnect, can't encode, len=" << pdu->GetLength());
            return RT_ERROR_OUT_OF_MEMORY;
        }
        AppendPending(encoded);
    }
    RtResult rv = SendEncodedData();
    if (rv == RT_OK) rv = SendBuffer();
    return rv;
}

void CRtConnRlbTcpSendBuffer::AppendPending(CRtMessageBlock* aEncoded) {
    if (m_pPendingTail)
        m_pPendingTail->Append(aEncoded);
    else
        m_pPending = aEncoded;
    CRtMessageBlock* last = aEncoded;
    while (last->GetNext()) last = last->GetNext();
    m_pPendingTail = last;
}

void CRtConnRlbTcpSendBuffer::ReleaseEncodedData() {
    if (m_pPending) m_pPending->DestroyChained();
    m_pPending = NULL;
    m_pPendingTail = NULL;
}

void CRtConnRlbTcpSendBuffer::Release() {
    ReleaseEncodedData();
    for (CRtConnRlbTcpPduData* pdu : m_sendQueue) s_pduDataPool.Delete(pdu);
    for (CRtConnRlbTcpPduData* pdu : m_unackedQueue) s_pduDataPool.Delete(pdu);
    m_sendQueue.clear();
    m_unackedQueue.clear();
    m_queuedSize = 0;
    m_sentCount = 0;
}

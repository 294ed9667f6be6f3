#include "util/network/RtConnRlbTcpPduParser.h"

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtDebug.h"

namespace {
// Deliveries smaller than this are packed together; a larger one gets a block of its size.
const unsigned kPackBlockSize = 16 * 1024;
}  // namespace

CRtConnRlbTcpPduParser::CRtConnRlbTcpPduParser(const void* aLogOwner)
    : m_pLogOwner(aLogOwner ? aLogOwner : this),
      m_pBuffer(NULL),
      m_pWriteBlock(NULL),
      m_nBuffered(0),
      m_type(0),
      m_bInPayload(false),
      m_ack(0),
      m_payloadLength(0),
      m_refusal(RT_OK) {}

CRtConnRlbTcpPduParser::~CRtConnRlbTcpPduParser() { ReleaseBuffer(); }

RtResult CRtConnRlbTcpPduParser::Append(const CRtMessageBlock& aData) {
    if (m_refusal != RT_OK) return m_refusal;
    for (const CRtMessageBlock* mb = &aData; mb; mb = mb->GetNext()) {
        const char* bytes = mb->GetTopLevelReadPtr();
        unsigned left = mb->GetTopLevelLength();
        while (left > 0) {
            if (!m_pWriteBlock || m_pWriteBlock->GetTopLevelSpace() == 0) {
                // A duplicate is a block the chain operations free, as a cut-off payload must be.
                CRtMessageBlock fresh(left > kPackBlockSize ? left : kPackBlockSize);
                CRtMessageBlock* block = fresh.DuplicateTopLevel();
                if (!block || block->GetTopLevelSpace() == 0) {
                    if (block) block->DestroyChained();
                    RT_ERROR_TRACE("CRtConnRlbTcpPduParser::Append, no memory for len="
                                   << left << " this=" << m_pLogOwner);
                    return Refuse(RT_ERROR_OUT_OF_MEMORY);
                }
                if (m_pBuffer)
                    m_pBuffer->Append(block);
                else
                    m_pBuffer = block;
                m_pWriteBlock = block;
            }
            unsigned written = 0;
            m_pWriteBlock->Write(bytes, left, &written);
            bytes += written;
            left -= written;
            m_nBuffered += written;
        }
    }
    return RT_OK;
}

RtResult CRtConnRlbTcpPduParser::Parse(Unit& aUnit) {
    if (m_refusal != RT_OK) return m_refusal;
    if (m_bInPayload) return ParsePayload(aUnit);
    if (m_type == 0) {
        if (m_nBuffered < 1) return RT_ERROR_PARTIAL_DATA;
        unsigned char type = 0;
        m_pBuffer->Read(&type, 1);
        Consumed(1);
        if (CRtConnRlbTcpPduBase::GetFixLength(type) == 0) {
            RT_ERROR_TRACE("CRtConnRlbTcp::OnReceive, invalid pdu type="
                           << static_cast<unsigned>(type) << " this=" << m_pLogOwner);
            return Refuse(RT_ERROR_NETWORK_INVALID_PDU_TYPE);
        }
        m_type = type;
    }
    return ParseFixedPart(aUnit);
}

RtResult CRtConnRlbTcpPduParser::ParseFixedPart(Unit& aUnit) {
    // The type byte is read already.
    unsigned needed = CRtConnRlbTcpPduBase::GetFixLength(m_type) - 1;
    if (m_nBuffered < needed) return RT_ERROR_PARTIAL_DATA;

    RtResult rv = RT_OK;
    switch (m_type) {
        case CRtConnRlbTcpPduBase::TYPE_CONN_REQ:
            aUnit.kind = KIND_CONN_REQ;
            rv = aUnit.connReq.Decode(*m_pBuffer);
            break;
        case CRtConnRlbTcpPduBase::TYPE_CONN_RESP:
            aUnit.kind = KIND_CONN_RESP;
            rv = aUnit.connResp.Decode(*m_pBuffer);
            break;
        case CRtConnRlbTcpPduBase::TYPE_DISCONN:
            aUnit.kind = KIND_DISCONN;
            break;
        case CRtConnRlbTcpPduBase::TYPE_KEEPALIVE:
            aUnit.kind = KIND_KEEPALIVE;
            rv = aUnit.keepalive.Decode(*m_pBuffer);
            break;
        case CRtConnRlbTcpPduBase::TYPE_RTT:
            aUnit.kind = KIND_RTT;
            rv = aUnit.rtt.Decode(*m_pBuffer);
            break;
        default:
            aUnit.kind = KIND_DATA_HEAD;
            aUnit.data.Initialize(m_type, NULL, 0);
            rv = aUnit.data.DecodeFixLength(*m_pBuffer);
            break;
    }
    RT_ASSERTE(RT_SUCCEEDED(rv));
    if (needed > 0) Consumed(needed);

    if (aUnit.kind != KIND_DATA_HEAD) {
        ResetPdu();
        return RT_OK;
    }
    if (aUnit.data.GetLength() > CRtConnRlbTcpPduData::MAX_PAYLOAD_LENGTH) {
        RT_ERROR_TRACE("CRtConnRlbTcp::OnReceive, invalid pdu length="
                       << aUnit.data.GetLength() << " type=" << static_cast<unsigned>(m_type)
                       << " max=" << CRtConnRlbTcpPduData::MAX_PAYLOAD_LENGTH
                       << " this=" << m_pLogOwner);
        return Refuse(RT_ERROR_NETWORK_INVALID_PDU_TYPE);
    }
    m_ack = aUnit.data.GetAck();
    m_payloadLength = aUnit.data.GetLength();
    m_bInPayload = true;
    return RT_OK;
}

RtResult CRtConnRlbTcpPduParser::ParsePayload(Unit& aUnit) {
    if (m_nBuffered < m_payloadLength) return RT_ERROR_PARTIAL_DATA;

    CRtMessageBlock* payload = NULL;
    if (m_payloadLength > 0) {
        payload = m_pBuffer;
        CRtMessageBlock* rest = payload->Disjoint(m_payloadLength);
        // Disjoint answers NULL both for a cut at the end and for a failed cut, which leaves
        // the chain whole.
        if (payload->GetChainedLength() != m_payloadLength) {
            RT_ERROR_TRACE("CRtConnRlbTcpPduParser::Parse, can't cut the payload, len="
                           << m_payloadLength << " this=" << m_pLogOwner);
            return Refuse(RT_ERROR_OUT_OF_MEMORY);
        }
        m_pBuffer = rest;
        // The block after the cut may share its bytes with the payload.
        m_pWriteBlock = NULL;
        m_nBuffered -= m_payloadLength;
    }
    aUnit.kind = KIND_DATA;
    aUnit.data.Initialize(m_type, payload, m_payloadLength);
    aUnit.data.SetAck(m_ack);
    ResetPdu();
    return RT_OK;
}

RtResult CRtConnRlbTcpPduParser::Refuse(RtResult aReason) {
    m_refusal = aReason;
    ReleaseBuffer();
    ResetPdu();
    return aReason;
}

void CRtConnRlbTcpPduParser::Consumed(unsigned aCount) {
    m_nBuffered -= aCount;
    m_pBuffer = m_pBuffer->ReclaimGarbage();
    // Only a buffer read to its end frees its last block.
    if (!m_pBuffer) m_pWriteBlock = NULL;
}

void CRtConnRlbTcpPduParser::ResetPdu() {
    m_type = 0;
    m_bInPayload = false;
    m_ack = 0;
    m_payloadLength = 0;
}

void CRtConnRlbTcpPduParser::ReleaseBuffer() {
    if (m_pBuffer) m_pBuffer->DestroyChained();
    m_pBuffer = NULL;
    m_pWriteBlock = NULL;
    m_nBuffered = 0;
}

void CRtConnRlbTcpPduParser::Reset() {
    ReleaseBuffer();
    ResetPdu();
    m_refusal = RT_OK;
}

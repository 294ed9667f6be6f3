#include "util/network/RtConnRlbTcpPduData.h"

CRtConnRlbTcpPduData::CRtConnRlbTcpPduData(unsigned char aType, CRtMessageBlock* aPayload,
                                           uint32_t aLength)
    : CRtConnRlbTcpPduBase(aType), m_ack(0), m_length(aLength), m_pPayload(aPayload) {}

void CRtConnRlbTcpPduData::Initialize(unsigned char aType, CRtMessageBlock* aPayload,
                                      uint32_t aLength) {
    Release();
    m_type = aType;
    m_ack = 0;
    m_length = aLength;
    m_pPayload = aPayload;
}

void CRtConnRlbTcpPduData::Release() {
    if (m_pPayload) {
        m_pPayload->DestroyChained();
        m_pPayload = NULL;
    }
}

RtResult CRtConnRlbTcpPduData::Encode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel os(aBlock);
    os << m_type;
    if (!IsDataType(m_type)) return StreamResult(os);
    if (CarriesAck(m_type)) os << m_ack;
    os << m_length;
    if (m_pPayload) aBlock.Append(m_pPayload);
    return StreamResult(os);
}

RtResult CRtConnRlbTcpPduData::DecodeFixLength(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel is(aBlock);
    if (CarriesAck(m_type)) is >> m_ack;
    is >> m_length;
    return StreamResult(is);
}

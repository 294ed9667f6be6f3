#include "util/network/RtConnRlbTcpPduConnReq.h"

RtResult CRtConnRlbTcpPduConnReq::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel os(aBlock);
    os << m_type << m_connAttr << m_channelId << m_ack << m_ticket;
    return StreamResult(os);
}

RtResult CRtConnRlbTcpPduConnReq::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel is(aBlock);
    is >> m_connAttr >> m_channelId >> m_ack >> m_ticket;
    return StreamResult(is);
}

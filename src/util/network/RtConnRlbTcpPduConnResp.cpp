#include "util/network/RtConnRlbTcpPduConnResp.h"

RtResult CRtConnRlbTcpPduConnResp::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel os(aBlock);
    os << m_type << m_result << m_channelId << m_ack << m_ticket;
    return StreamResult(os);
}

RtResult CRtConnRlbTcpPduConnResp::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel is(aBlock);
    is >> m_result >> m_channelId >> m_ack >> m_ticket;
    return StreamResult(is);
}

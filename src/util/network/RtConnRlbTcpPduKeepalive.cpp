#include "RtConnRlbTcpPduKeepalive.h"

RtResult CRtConnRlbTcpPduKeepalive::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel os(aBlock);
    os << m_type << m_ack;
    return StreamResult(os);
}

RtResult CRtConnRlbTcpPduKeepalive::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel is(aBlock);
    is >> m_ack;
    return StreamResult(is);
}

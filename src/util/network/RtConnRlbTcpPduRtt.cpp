#include "RtConnRlbTcpPduRtt.h"

RtResult CRtConnRlbTcpPduRtt::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel os(aBlock);
    os << m_type << m_timestamp;
    return StreamResult(os);
}

RtResult CRtConnRlbTcpPduRtt::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel is(aBlock);
    is >> m_timestamp;
    return StreamResult(is);
}

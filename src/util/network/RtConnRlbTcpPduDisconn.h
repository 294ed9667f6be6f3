#ifndef RT_CONN_RLB_TCP_PDU_DISCONN_H
#define RT_CONN_RLB_TCP_PDU_DISCONN_H

#include "util/network/RtConnRlbTcpPduBase.h"

// An orderly end of the connection: the type byte alone.
class CRtConnRlbTcpPduDisconn : public CRtConnRlbTcpPduBase {
public:
    CRtConnRlbTcpPduDisconn() : CRtConnRlbTcpPduBase(TYPE_DISCONN) {}

    RtResult Encode(CRtMessageBlock& aBlock) const {
        CRtByteStreamIntel os(aBlock);
        os << m_type;
        return StreamResult(os);
    }
    RtResult Decode(CRtMessageBlock&) { return RT_OK; }
};

#endif

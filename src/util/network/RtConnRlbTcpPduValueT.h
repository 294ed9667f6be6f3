#ifndef RT_CONN_RLB_TCP_PDU_VALUE_T_H
#define RT_CONN_RLB_TCP_PDU_VALUE_T_H

#include "util/network/RtConnRlbTcpPduBase.h"

// A PDU whose fixed part is one value behind the type byte.
template <class ValueType>
class CRtConnRlbTcpPduValueT : public CRtConnRlbTcpPduBase {
public:
    RtResult Encode(CRtMessageBlock& aBlock) const {
        CRtByteStreamIntel os(aBlock);
        os << m_type << m_value;
        return StreamResult(os);
    }

    RtResult Decode(CRtMessageBlock& aBlock) {
        CRtByteStreamIntel is(aBlock);
        is >> m_value;
        return StreamResult(is);
    }

protected:
    CRtConnRlbTcpPduValueT(unsigned char aType, ValueType aValue)
        : CRtConnRlbTcpPduBase(aType), m_value(aValue) {}

    ValueType m_value;
};

#endif

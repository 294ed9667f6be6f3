/*
 * Carries a string, a number and a message type byte through a message block. Decode runs after
 * the factory in CBrenConfPduBase has consumed the PDU type byte.
 */
#include "Common/apppdu/CBrenConfMsg.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
// Has to match the case in the factory's switch that creates this class.
const unsigned char kType = 18;
}

CBrenConfMsg::CBrenConfMsg() : CBrenConfPduBase(kType), m_dwVal(0), m_byMsgType(0) {}

CBrenConfMsg::CBrenConfMsg(unsigned char& msgType, unsigned int val, const CRtString& msg)
    : CBrenConfPduBase(kType), m_strMsg(msg), m_dwVal(val), m_byMsgType(msgType) {}

int CBrenConfMsg::Encode(CRtMessageBlock& block) const {
    bool written = CBrenConfPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    os << m_strMsg << m_dwVal << m_byMsgType;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenConfMsg::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    is >> m_strMsg >> m_dwVal >> m_byMsgType;
    return CAppPduCodec::Result(is);
}

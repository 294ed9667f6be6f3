/*
 * Carries a text and one type byte through a message block. The text goes first in both
 * directions, and its length on the wire tells Decode where the type byte follows.
 */
#include "Common/apppdu/CBrenConfTipsInfo.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
// The RTCP receiver report also uses 16 but derives from CBrenAVCPduBase, so the byte alone does
// not tell the two apart.
const unsigned char kType = 16;
}

CBrenConfTipsInfo::CBrenConfTipsInfo() : CBrenConfPduBase(kType), m_byTipsType(0) {}

CBrenConfTipsInfo::CBrenConfTipsInfo(const CRtString& tips, unsigned char& tipsType)
    : CBrenConfPduBase(kType), m_strTipsInfo(tips), m_byTipsType(tipsType) {}

int CBrenConfTipsInfo::Encode(CRtMessageBlock& block) const {
    bool written = CBrenConfPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    os << m_strTipsInfo << m_byTipsType;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenConfTipsInfo::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    is >> m_strTipsInfo >> m_byTipsType;
    return CAppPduCodec::Result(is);
}

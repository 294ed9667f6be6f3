/*
 * Writes the base part and then a u16 count into a message block. Decoding reads only the count,
 * so the caller must already have consumed the base part.
 */
#include "Common/apppdu/CBrenconfRostNum.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 15;
}

CBrenconfRostNum::CBrenconfRostNum() : CBrenConfPduBase(kType), m_wTotalNum(0) {}

CBrenconfRostNum::CBrenconfRostNum(unsigned short totalNum)
    : CBrenConfPduBase(kType), m_wTotalNum(totalNum) {}

int CBrenconfRostNum::Encode(CRtMessageBlock& block) const {
    bool written = CBrenConfPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    os << m_wTotalNum;
    // A failed base part fails the whole call, even when the count itself was stored.
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenconfRostNum::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    is >> m_wTotalNum;
    return CAppPduCodec::Result(is);
}

/*
 * Carries a single option type byte behind the PDU type byte. The base writes the latter, and the
 * factory reads it before calling Decode.
 */
#include "Common/apppdu/CBrenConfOptRqst.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 13;
}

CBrenConfOptRqst::CBrenConfOptRqst() : CBrenConfPduBase(kType), m_byOptType(0) {}

CBrenConfOptRqst::CBrenConfOptRqst(unsigned char optType)
    : CBrenConfPduBase(kType), m_byOptType(optType) {}

int CBrenConfOptRqst::Encode(CRtMessageBlock& block) const {
    bool written = CBrenConfPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    os << m_byOptType;
    // Success needs both the base's write and the option byte's own stream to have worked.
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenConfOptRqst::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    is >> m_byOptType;
    return CAppPduCodec::Result(is);
}

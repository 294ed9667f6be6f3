/*
 * Carries an option type byte and an int result. Encode and Decode must keep the byte ahead of the
 * int, since nothing on the wire marks where a field begins.
 */
#include "Common/apppdu/CBrenConfOptRspn.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 14;
}

CBrenConfOptRspn::CBrenConfOptRspn() : CBrenConfPduBase(kType), m_byOptType(0), m_nOptResult(0) {}

CBrenConfOptRspn::CBrenConfOptRspn(unsigned char optType, int optResult)
    : CBrenConfPduBase(kType), m_byOptType(optType), m_nOptResult(optResult) {}

int CBrenConfOptRspn::Encode(CRtMessageBlock& block) const {
    bool written = CBrenConfPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    os << m_byOptType << m_nOptResult;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

// Starts at the option type, because DecodePdu has consumed the PDU type byte.
int CBrenConfOptRspn::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    is >> m_byOptType >> m_nOptResult;
    return CAppPduCodec::Result(is);
}

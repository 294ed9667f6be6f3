/*
 * Sends the requester, the destination and an int flag behind the type byte, and Decode reads them
 * back once the type is consumed. Identifiers go straight to the block while the flag goes through
 * the stream, so the statements in both methods must keep the same order.
 */
#include "Common/apppdu/CBrenAVCPduPassOrBackMicro.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 18;
}

CBrenAVCPduPassOrBackMicro::CBrenAVCPduPassOrBackMicro()
    : CBrenAVCPduBase(kType), m_RqstId(0), m_DstId(0), m_bPassMicro(0) {}

CBrenAVCPduPassOrBackMicro::CBrenAVCPduPassOrBackMicro(const CBrenSID& requester,
                                                       const CBrenSID& destination, int pass)
    : CBrenAVCPduBase(kType), m_RqstId(requester), m_DstId(destination), m_bPassMicro(pass) {}

int CBrenAVCPduPassOrBackMicro::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    written = CAppPduCodec::EncodeSid(block, m_RqstId) == RT_OK && written;
    written = CAppPduCodec::EncodeSid(block, m_DstId) == RT_OK && written;
    os << m_bPassMicro;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenAVCPduPassOrBackMicro::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    // Too few bytes here fail the stream, and Result reports that after the remaining calls.
    CAppPduCodec::DecodeSid(block, is, m_RqstId);
    CAppPduCodec::DecodeSid(block, is, m_DstId);
    is >> m_bPassMicro;
    return CAppPduCodec::Result(is);
}

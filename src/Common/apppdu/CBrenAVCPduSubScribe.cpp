/*
 * Writes and reads one id followed by a four-byte int.
 */
#include "Common/apppdu/CBrenAVCPduSubScribe.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 17;
}

CBrenAVCPduSubScribe::CBrenAVCPduSubScribe()
    : CBrenAVCPduBase(kType), m_SrcId(0), m_bSubScribe(0) {}

CBrenAVCPduSubScribe::CBrenAVCPduSubScribe(const CBrenSID& src, int subscribe)
    : CBrenAVCPduBase(kType), m_SrcId(src), m_bSubScribe(subscribe) {}

int CBrenAVCPduSubScribe::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    // EncodeSid and the stream write to the same block, so the id has to be written here, before
    // the int, to match the order in Decode.
    written = CAppPduCodec::EncodeSid(block, m_SrcId) == RT_OK && written;
    os << m_bSubScribe;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

// The type byte must be gone from the block, since the first read is the id.
int CBrenAVCPduSubScribe::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    CAppPduCodec::DecodeSid(block, is, m_SrcId);
    is >> m_bSubScribe;
    return CAppPduCodec::Result(is);
}

/*
 * Writes and reads three ids followed by an int.
 */
#include "Common/apppdu/CBrenAVCPduVideoH323Indication.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 27;
}

CBrenAVCPduVideoH323Indication::CBrenAVCPduVideoH323Indication()
    : CBrenAVCPduBase(kType), m_Id1(0), m_Id2(0), m_Id3(0), m_nValue(0) {}

CBrenAVCPduVideoH323Indication::CBrenAVCPduVideoH323Indication(const CBrenSID& id1,
                                                               const CBrenSID& id2,
                                                               const CBrenSID& id3, int value)
    : CBrenAVCPduBase(kType), m_Id1(id1), m_Id2(id2), m_Id3(id3), m_nValue(value) {}

int CBrenAVCPduVideoH323Indication::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    // The ids carry no tag on the wire, so their position alone tells them apart, and Decode must
    // read them in this same order. Each call comes before && so that one failure does not keep
    // the later ids from being written.
    written = CAppPduCodec::EncodeSid(block, m_Id1) == RT_OK && written;
    written = CAppPduCodec::EncodeSid(block, m_Id2) == RT_OK && written;
    written = CAppPduCodec::EncodeSid(block, m_Id3) == RT_OK && written;
    os << m_nValue;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

// Works on a block whose type byte is already consumed. A block that ends early can leave the
// first ids replaced and the rest unchanged.
int CBrenAVCPduVideoH323Indication::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    CAppPduCodec::DecodeSid(block, is, m_Id1);
    CAppPduCodec::DecodeSid(block, is, m_Id2);
    CAppPduCodec::DecodeSid(block, is, m_Id3);
    is >> m_nValue;
    return CAppPduCodec::Result(is);
}

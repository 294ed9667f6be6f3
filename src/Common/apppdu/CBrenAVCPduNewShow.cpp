/*
 * Sends two identifiers and an int flag behind the type byte. Decode reads them in the same order,
 * starting after the type, which DecodePDU has consumed.
 */
#include "Common/apppdu/CBrenAVCPduNewShow.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 21;
}

CBrenAVCPduNewShow::CBrenAVCPduNewShow()
    : CBrenAVCPduBase(kType), m_SrcId(0), m_ShowId(0), m_bNewShow(0) {}

CBrenAVCPduNewShow::CBrenAVCPduNewShow(const CBrenSID& src, const CBrenSID& show, int newShow)
    : CBrenAVCPduBase(kType), m_SrcId(src), m_ShowId(show), m_bNewShow(newShow) {}

int CBrenAVCPduNewShow::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    // EncodeSid stands left of the && so that it runs even after an earlier failure; written then
    // stays false.
    written = CAppPduCodec::EncodeSid(block, m_SrcId) == RT_OK && written;
    written = CAppPduCodec::EncodeSid(block, m_ShowId) == RT_OK && written;
    os << m_bNewShow;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenAVCPduNewShow::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    CAppPduCodec::DecodeSid(block, is, m_SrcId);
    CAppPduCodec::DecodeSid(block, is, m_ShowId);
    is >> m_bNewShow;
    return CAppPduCodec::Result(is);
}

/*
 * Sends two int flags behind the type byte. Decode reads them in Encode's order and expects the
 * type to be consumed already.
 */
#include "Common/apppdu/CBrenAVCPduPopShow.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 22;
}

CBrenAVCPduPopShow::CBrenAVCPduPopShow() : CBrenAVCPduBase(kType), m_bPopView(0), m_bScreen(0) {}

// The arguments run opposite to the wire: CBrenAVCPduPopShow(1, 0) sends 0 first and then 1.
CBrenAVCPduPopShow::CBrenAVCPduPopShow(int screen, int popView)
    : CBrenAVCPduBase(kType), m_bPopView(popView), m_bScreen(screen) {}

int CBrenAVCPduPopShow::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    os << m_bPopView << m_bScreen;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenAVCPduPopShow::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    is >> m_bPopView >> m_bScreen;
    return CAppPduCodec::Result(is);
}

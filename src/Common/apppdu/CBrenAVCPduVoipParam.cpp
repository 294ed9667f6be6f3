/*
 * Carries two identifiers and four 32-bit numbers through a message block. Encode writes the base
 * part, the identifiers and then the numbers; Decode expects the block to be past the base part
 * and reads the rest in the same order.
 */
#include "Common/apppdu/CBrenAVCPduVoipParam.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 29;
}

CBrenAVCPduVoipParam::CBrenAVCPduVoipParam()
    : CBrenAVCPduBase(kType),
      m_Id1(0),
      m_Id2(0),
      m_nArg4(0),
      m_nArg3(0),
      m_dwArg5(0),
      m_dwArg6(0) {}

CBrenAVCPduVoipParam::CBrenAVCPduVoipParam(const CBrenSID& id1, const CBrenSID& id2, int arg3,
                                           int arg4, unsigned int arg5, unsigned int arg6)
    : CBrenAVCPduBase(kType),
      m_Id1(id1),
      m_Id2(id2),
      m_nArg4(arg4),
      m_nArg3(arg3),
      m_dwArg5(arg5),
      m_dwArg6(arg6) {}

int CBrenAVCPduVoipParam::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    // Each result is folded into written, so a failure of the first identifier is still reported
    // after the second one succeeds.
    written = CAppPduCodec::EncodeSid(block, m_Id1) == RT_OK && written;
    written = CAppPduCodec::EncodeSid(block, m_Id2) == RT_OK && written;
    os << m_nArg4 << m_nArg3 << m_dwArg5 << m_dwArg6;
    // The stream's own result covers only what went through os; the base and identifier writes are
    // reported through written.
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenAVCPduVoipParam::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    CAppPduCodec::DecodeSid(block, is, m_Id1);
    CAppPduCodec::DecodeSid(block, is, m_Id2);
    is >> m_nArg4 >> m_nArg3 >> m_dwArg5 >> m_dwArg6;
    return CAppPduCodec::Result(is);
}

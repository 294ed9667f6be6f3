/*
 * Writes and reads two ids followed by ten small fields, most of them a single byte. The
 * constructor fills the members from its arguments; Encode and Decode then go through the members
 * in wire order, which differs from the argument order in one place.
 */
#include "Common/apppdu/CBrenAVCPduVideoParamInit.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 32;
}

CBrenAVCPduVideoParamInit::CBrenAVCPduVideoParamInit()
    : CBrenAVCPduBase(kType),
      m_SrcId(0),
      m_DestId(0),
      m_dwArg4(0),
      m_bySizeType(0),
      m_byArg5(0),
      m_byArg6(0),
      m_nArg7(0),
      m_cArg8(0),
      m_cArg9(0),
      m_cArg10(0),
      m_cArg11(0),
      m_byArg12(0) {}

// With sizeType 2 and arg4 7, the members hold the same values, but the stream sends the four
// bytes of 7 first and the single byte of 2 after them.
CBrenAVCPduVideoParamInit::CBrenAVCPduVideoParamInit(const CBrenSID& src,
                                                     const CBrenSID& destination,
                                                     unsigned char sizeType, unsigned int arg4,
                                                     unsigned char arg5, unsigned char arg6,
                                                     short arg7, char arg8, char arg9, char arg10,
                                                     char arg11, unsigned char arg12)
    : CBrenAVCPduBase(kType),
      m_SrcId(src),
      m_DestId(destination),
      m_dwArg4(arg4),
      m_bySizeType(sizeType),
      m_byArg5(arg5),
      m_byArg6(arg6),
      m_nArg7(arg7),
      m_cArg8(arg8),
      m_cArg9(arg9),
      m_cArg10(arg10),
      m_cArg11(arg11),
      m_byArg12(arg12) {}

int CBrenAVCPduVideoParamInit::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    written = CAppPduCodec::EncodeSid(block, m_SrcId) == RT_OK && written;
    written = CAppPduCodec::EncodeSid(block, m_DestId) == RT_OK && written;
    // The fields take 4 + 1 + 1 + 1 + 2 + 1 + 1 + 1 + 1 + 1 = 14 bytes. Widening one of them would
    // shift those behind it for a reader that still uses the old width.
    os << m_dwArg4 << m_bySizeType << m_byArg5 << m_byArg6 << m_nArg7 << m_cArg8 << m_cArg9
       << m_cArg10 << m_cArg11 << m_byArg12;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

// Needs the type byte consumed first, and must mirror the order in Encode field by field.
int CBrenAVCPduVideoParamInit::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    CAppPduCodec::DecodeSid(block, is, m_SrcId);
    CAppPduCodec::DecodeSid(block, is, m_DestId);
    is >> m_dwArg4 >> m_bySizeType >> m_byArg5 >> m_byArg6 >> m_nArg7 >> m_cArg8 >> m_cArg9 >>
        m_cArg10 >> m_cArg11 >> m_byArg12;
    return CAppPduCodec::Result(is);
}

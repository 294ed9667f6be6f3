/*
 * Writes and reads two ids, the set and get flags and five values of mixed width. Encode and
 * Decode list the fields in one order, and that order is the only thing that identifies a field.
 */
#include "Common/apppdu/CBrenAVCPduVideoParam.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 25;
}

CBrenAVCPduVideoParam::CBrenAVCPduVideoParam()
    : CBrenAVCPduBase(kType),
      m_SrcId(0),
      m_DestId(0),
      m_bSet(0),
      m_bGet(0),
      m_wSizeType(0),
      m_dwValueA(0),
      m_wValueB(0),
      m_nValueC(0),
      m_wValueD(0) {}

// Takes set before get, unlike CBrenAVCPduVideoFilterParam, so a call copied from one to the other
// would swap the flags.
CBrenAVCPduVideoParam::CBrenAVCPduVideoParam(const CBrenSID& src, const CBrenSID& destination,
                                             int set, int get, unsigned short sizeType,
                                             unsigned int valueA, unsigned short valueB, int valueC,
                                             unsigned short valueD)
    : CBrenAVCPduBase(kType),
      m_SrcId(src),
      m_DestId(destination),
      m_bSet(set),
      m_bGet(get),
      m_wSizeType(sizeType),
      m_dwValueA(valueA),
      m_wValueB(valueB),
      m_nValueC(valueC),
      m_wValueD(valueD) {}

int CBrenAVCPduVideoParam::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    written = CAppPduCodec::EncodeSid(block, m_SrcId) == RT_OK && written;
    written = CAppPduCodec::EncodeSid(block, m_DestId) == RT_OK && written;
    // These fields take 4 + 4 + 2 + 4 + 2 + 4 + 2 = 22 bytes, with no padding between them.
    os << m_bSet << m_bGet << m_wSizeType << m_dwValueA << m_wValueB << m_nValueC << m_wValueD;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

// Expects the block to stand behind the type byte, and reports the stream's state after the last
// field.
int CBrenAVCPduVideoParam::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    CAppPduCodec::DecodeSid(block, is, m_SrcId);
    CAppPduCodec::DecodeSid(block, is, m_DestId);
    is >> m_bSet >> m_bGet >> m_wSizeType >> m_dwValueA >> m_wValueB >> m_nValueC >> m_wValueD;
    return CAppPduCodec::Result(is);
}

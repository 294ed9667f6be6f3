/*
 * Writes and reads two ids, the set and get flags and two further values, with the stream order
 * kept identical in Encode and Decode.
 */
#include "Common/apppdu/CBrenAVCPduVideoFilterParam.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 26;
}

CBrenAVCPduVideoFilterParam::CBrenAVCPduVideoFilterParam()
    : CBrenAVCPduBase(kType),
      m_SrcId(0),
      m_DestId(0),
      m_bSet(0),
      m_bGet(0),
      m_dwValueA(0),
      m_nValueB(0) {}

// Takes get before set, the reverse of CBrenAVCPduVideoParam. Both are ints, so swapped arguments
// compile without complaint.
CBrenAVCPduVideoFilterParam::CBrenAVCPduVideoFilterParam(const CBrenSID& src,
                                                         const CBrenSID& destination, int get,
                                                         int set, unsigned int valueA, int valueB)
    : CBrenAVCPduBase(kType),
      m_SrcId(src),
      m_DestId(destination),
      m_bSet(set),
      m_bGet(get),
      m_dwValueA(valueA),
      m_nValueB(valueB) {}

int CBrenAVCPduVideoFilterParam::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    // The id is written even when an earlier step failed; written remembers the failure, and the
    // method then returns RT_ERROR_FAILURE whatever the stream reports.
    written = CAppPduCodec::EncodeSid(block, m_SrcId) == RT_OK && written;
    written = CAppPduCodec::EncodeSid(block, m_DestId) == RT_OK && written;
    os << m_bSet << m_bGet << m_dwValueA << m_nValueB;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

// The type byte must already be consumed, as reading starts with the source id.
int CBrenAVCPduVideoFilterParam::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    CAppPduCodec::DecodeSid(block, is, m_SrcId);
    CAppPduCodec::DecodeSid(block, is, m_DestId);
    is >> m_bSet >> m_bGet >> m_dwValueA >> m_nValueB;
    return CAppPduCodec::Result(is);
}

/*
 * Packs three identifiers and four ints into a message block and reads them back. Encode lets the
 * base write first and then appends the fields in the order in which Decode takes them out. Decode
 * does not call the base, so the block must already stand at the first identifier.
 */
#include "Common/apppdu/CBrenAVCPduVideoSyncIndication.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 28;
}

CBrenAVCPduVideoSyncIndication::CBrenAVCPduVideoSyncIndication()
    : CBrenAVCPduBase(kType),
      m_Id1(0),
      m_Id2(0),
      m_Id3(0),
      m_nArg5(0),
      m_nArg4(0),
      m_nArg6(0),
      m_nArg7(0) {}

CBrenAVCPduVideoSyncIndication::CBrenAVCPduVideoSyncIndication(const CBrenSID& id1,
                                                               const CBrenSID& id2,
                                                               const CBrenSID& id3, int arg4,
                                                               int arg5, int arg6, int arg7)
    : CBrenAVCPduBase(kType),
      m_Id1(id1),
      m_Id2(id2),
      m_Id3(id3),
      m_nArg5(arg5),
      m_nArg4(arg4),
      m_nArg6(arg6),
      m_nArg7(arg7) {}

int CBrenAVCPduVideoSyncIndication::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    // The encoding call stands left of &&, so it runs even after an earlier failure; with the
    // operands swapped, one failed write would skip the remaining identifiers.
    written = CAppPduCodec::EncodeSid(block, m_Id1) == RT_OK && written;
    written = CAppPduCodec::EncodeSid(block, m_Id2) == RT_OK && written;
    written = CAppPduCodec::EncodeSid(block, m_Id3) == RT_OK && written;
    // All four are plain ints, so a change of order here without the same change in Decode would
    // swap values without any error.
    os << m_nArg5 << m_nArg4 << m_nArg6 << m_nArg7;
    return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
}

int CBrenAVCPduVideoSyncIndication::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    CAppPduCodec::DecodeSid(block, is, m_Id1);
    CAppPduCodec::DecodeSid(block, is, m_Id2);
    CAppPduCodec::DecodeSid(block, is, m_Id3);
    is >> m_nArg5 >> m_nArg4 >> m_nArg6 >> m_nArg7;
    return CAppPduCodec::Result(is);
}

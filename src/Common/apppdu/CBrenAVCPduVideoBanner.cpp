/*
 * Sends two ids, a value and two variable-length blocks, and rebuilds them on receipt. Encode
 * writes the fixed fields into the output block and then has AppendBlock chain each part behind
 * it; Decode reads the fixed fields and has DecodeBlock cut each part out of the input. An absent
 * part travels as length 0 and comes back as a null pointer. The PDU holds its own duplicates,
 * which FreeBlocks releases.
 */
#include "Common/apppdu/CBrenAVCPduVideoBanner.h"

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 33;
const unsigned kMaxBlockLength = 0xFFFF;
const unsigned kLengthField = 2;
}  // namespace

CBrenAVCPduVideoBanner::CBrenAVCPduVideoBanner()
    : CBrenAVCPduBase(kType),
      m_Id1(0),
      m_Id2(0),
      m_dwValue(0),
      m_pBlock1(nullptr),
      m_pBlock2(nullptr) {}

CBrenAVCPduVideoBanner::CBrenAVCPduVideoBanner(const CBrenSID& id1, const CBrenSID& id2,
                                               CRtMessageBlock& block1, CRtMessageBlock& block2,
                                               unsigned int value)
    : CBrenAVCPduBase(kType),
      m_Id1(id1),
      m_Id2(id2),
      m_dwValue(value),
      m_pBlock1(block1.DuplicateChained()),
      m_pBlock2(block2.DuplicateChained()) {}

CBrenAVCPduVideoBanner::~CBrenAVCPduVideoBanner() { FreeBlocks(); }

// The pointers are cleared because Decode calls this before it reads, and a part of length 0
// leaves its pointer untouched.
void CBrenAVCPduVideoBanner::FreeBlocks() {
    if (m_pBlock1) m_pBlock1->DestroyChained();
    if (m_pBlock2) m_pBlock2->DestroyChained();
    m_pBlock1 = nullptr;
    m_pBlock2 = nullptr;
}

int CBrenAVCPduVideoBanner::AppendBlock(CRtMessageBlock& output, const CRtMessageBlock* part) {
    unsigned length = part ? part->GetChainedLength() : 0;
    // The length must fit the u16 field: 65535 bytes pass, and 65536 are refused before anything
    // of this part is appended.
    if (length > kMaxBlockLength) return RT_ERROR_FAILURE;
    // The length goes out in a heap block of its own, so that the output's owner frees it
    // together with the duplicate behind it.
    CRtMessageBlock field(kLengthField);
    CRtByteStreamIntel os(field);
    os << static_cast<unsigned short>(length);
    CRtMessageBlock* lengthBlock = field.DuplicateChained();
    if (!os.IsGood() || !lengthBlock) return RT_ERROR_FAILURE;
    output.Append(lengthBlock);
    if (!length) return RT_OK;
    // The output gets a duplicate of its own, so the PDU keeps its part and can be encoded again.
    CRtMessageBlock* copy = part->DuplicateChained();
    if (!copy) return RT_ERROR_FAILURE;
    output.Append(copy);
    return RT_OK;
}

int CBrenAVCPduVideoBanner::Encode(CRtMessageBlock& block) {
    bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
    CRtByteStreamIntel os(block);
    written = CAppPduCodec::EncodeSid(block, m_Id1) == RT_OK && written;
    written = CAppPduCodec::EncodeSid(block, m_Id2) == RT_OK && written;
    os << m_dwValue;
    // The fixed fields must be complete before a part is chained on, since the receiver finds the
    // first length directly behind the value.
    if (!written || !os.IsGood()) return RT_ERROR_FAILURE;
    if (AppendBlock(block, m_pBlock1) != RT_OK) return RT_ERROR_FAILURE;
    return AppendBlock(block, m_pBlock2);
}

int CBrenAVCPduVideoBanner::DecodeBlock(CRtMessageBlock& block, CRtByteStreamIntel& is,
                                        CRtMessageBlock*& part) {
    unsigned short length = 0;
    is >> length;
    // The length just read is no longer counted in the block, so it is compared with the payload
    // bytes alone.
    if (!is.IsGood() || length > block.GetChainedLength()) return RT_ERROR_FAILURE;
    if (!length) return RT_OK;
    part = block.DuplicateChained();
    if (!part) return RT_ERROR_FAILURE;
    // With length 5 and 12 bytes left, the duplicate is cut after 5, the other 7 are destroyed,
    // and the block itself then advances by 5 to the next length field.
    CRtMessageBlock* rest = part->Disjoint(length);
    if (rest) rest->DestroyChained();
    return block.AdvanceChainedReadPtr(length) == RT_OK ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenAVCPduVideoBanner::Decode(CRtMessageBlock& block) {
    FreeBlocks();
    CRtByteStreamIntel is(block);
    CAppPduCodec::DecodeSid(block, is, m_Id1);
    CAppPduCodec::DecodeSid(block, is, m_Id2);
    is >> m_dwValue;
    if (!is.IsGood()) return RT_ERROR_FAILURE;
    // The order is fixed: the second length can be found only once the first part has been
    // skipped. If the second part fails, the first stays held until FreeBlocks runs.
    if (DecodeBlock(block, is, m_pBlock1) != RT_OK) return RT_ERROR_FAILURE;
    return DecodeBlock(block, is, m_pBlock2);
}

/*
 * Passes a video packet through as a chain of blocks rather than field by field. Encode writes the
 * type byte and links the payload behind it, Decode takes over the bytes of the received block,
 * and GetSrcId looks into the payload's header without consuming it.
 */
#include "Common/apppdu/CBrenAVCPduVideoData.h"

#include <cstring>

#include "Common/apppdu/AVPduSwap.h"
#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kType = 14;
const unsigned kRtpHeadLength = 12;
const unsigned kSsrcOffset = 8;
}  // namespace

CBrenAVCPduVideoData::CBrenAVCPduVideoData() : CBrenAVCPduBase(kType), m_pData(nullptr) {}

CBrenAVCPduVideoData::CBrenAVCPduVideoData(CRtMessageBlock& payload)
    : CBrenAVCPduBase(kType), m_pData(payload.DuplicateChained()) {}

CBrenAVCPduVideoData::~CBrenAVCPduVideoData() { FreeData(); }

void CBrenAVCPduVideoData::FreeData() {
    if (m_pData) m_pData->DestroyChained();
    m_pData = nullptr;
}

int CBrenAVCPduVideoData::Encode(CRtMessageBlock& block) {
    // Fails at once, so that the payload is never linked behind a block that lacks its type byte.
    if (CBrenAVCPduBase::Encode(block) != RT_OK) return RT_ERROR_FAILURE;
    if (!m_pData) return RT_OK;
    // Linking the same chain twice would close the chain into a loop.
    for (CRtMessageBlock* part = &block; part; part = part->GetNext()) {
        if (part == m_pData) return RT_ERROR_FAILURE;
    }
    block.Append(m_pData);
    return RT_OK;
}

int CBrenAVCPduVideoData::Decode(CRtMessageBlock& block) {
    FreeData();
    // An empty packet is accepted and leaves m_pData null.
    if (block.GetChainedLength() == 0) return RT_OK;
    m_pData = block.Disjoint(0);
    return m_pData ? RT_OK : RT_ERROR_FAILURE;
}

unsigned short CBrenAVCPduVideoData::GetVideoDataLen() const {
    return m_pData ? static_cast<unsigned short>(m_pData->GetChainedLength()) : 0;
}

CBrenSID CBrenAVCPduVideoData::GetSrcId() const {
    // Zeroed first, so that a PDU without payload yields id 0.
    unsigned char head[kRtpHeadLength] = {0};
    if (m_pData) m_pData->Peek(head, kRtpHeadLength, 0, nullptr);
    unsigned int ssrc = 0;
    memcpy(&ssrc, head + kSsrcOffset, sizeof(ssrc));
    // On a little-endian machine, header bytes 00 01 02 03 are loaded as 0x03020100 and become
    // 0x00010203 here.
    swap(&ssrc, sizeof(ssrc));
    return CBrenSID(ssrc);
}

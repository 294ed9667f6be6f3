#ifndef CBREN_AVC_PDU_VIDEO_BANNER_H
#define CBREN_AVC_PDU_VIDEO_BANNER_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 33: a video banner, two blocks each sent after a u16 length. The PDU owns duplicates of
// both. Encode appends the length blocks and duplicates of the two blocks behind the output
// block as heap blocks, which its owner frees with DestroyChained once the data is sent.
class CBrenAVCPduVideoBanner : public CBrenAVCPduBase {
public:
    CBrenAVCPduVideoBanner();
    CBrenAVCPduVideoBanner(const CBrenSID& id1, const CBrenSID& id2, CRtMessageBlock& block1,
                           CRtMessageBlock& block2, unsigned int value);
    ~CBrenAVCPduVideoBanner() override;

    CBrenAVCPduVideoBanner(const CBrenAVCPduVideoBanner&) = delete;
    CBrenAVCPduVideoBanner& operator=(const CBrenAVCPduVideoBanner&) = delete;

    // RT_ERROR_FAILURE also for a block longer than its u16 length can tell.
    int Encode(CRtMessageBlock& block);
    // RT_ERROR_FAILURE also for a length beyond the bytes left.
    int Decode(CRtMessageBlock& block);
    unsigned GetLength() const { return 37; }

private:
    static int AppendBlock(CRtMessageBlock& output, const CRtMessageBlock* part);
    static int DecodeBlock(CRtMessageBlock& block, CRtByteStreamIntel& is, CRtMessageBlock*& part);
    void FreeBlocks();

    CBrenSID m_Id1;
    CBrenSID m_Id2;
    unsigned int m_dwValue;
    CRtMessageBlock* m_pBlock1;
    CRtMessageBlock* m_pBlock2;
};

#endif

#ifndef CBREN_AVC_PDU_VIDEO_DATA_H
#define CBREN_AVC_PDU_VIDEO_DATA_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 14: one video RTP packet, every byte after the type. The PDU owns its payload chain:
// a duplicate of the sender's block, or the bytes split off a received block. Encode links
// that chain behind the output block instead of copying it, so the output is flattened (or
// otherwise consumed) before the PDU goes away, and never destroyed as a chain.
class CBrenAVCPduVideoData : public CBrenAVCPduBase {
public:
    CBrenAVCPduVideoData();
    explicit CBrenAVCPduVideoData(CRtMessageBlock& payload);
    ~CBrenAVCPduVideoData() override;

    CBrenAVCPduVideoData(const CBrenAVCPduVideoData&) = delete;
    CBrenAVCPduVideoData& operator=(const CBrenAVCPduVideoData&) = delete;

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    // The output block holds only the type byte; the payload follows as further blocks.
    unsigned GetLength() const { return 1; }

    CRtMessageBlock* GetData() const { return m_pData; }
    unsigned short GetVideoDataLen() const;
    // The sending channel: the RTP header's SSRC (bytes 8 to 11, big-endian) as a packed value.
    CBrenSID GetSrcId() const;

private:
    void FreeData();

    CRtMessageBlock* m_pData;
};

#endif

#ifndef CBREN_AVC_PDU_NEW_SPEAKER_H
#define CBREN_AVC_PDU_NEW_SPEAKER_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 19: the speakers that started or stopped. A sender's PDU borrows its array (which must
// outlive Encode); a decoded PDU owns the array it read.
class CBrenAVCPduNewSpeaker : public CBrenAVCPduBase {
public:
    CBrenAVCPduNewSpeaker();
    CBrenAVCPduNewSpeaker(const CBrenSID& src, CBrenSID* speakers, unsigned short count,
                          int newSpeaker);
    ~CBrenAVCPduNewSpeaker() override;

    CBrenAVCPduNewSpeaker(const CBrenAVCPduNewSpeaker&) = delete;
    CBrenAVCPduNewSpeaker& operator=(const CBrenAVCPduNewSpeaker&) = delete;

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    unsigned GetLength() const { return 35 + 16u * m_wSpeakerNum; }

    const CBrenSID& GetSrcId() const { return m_SrcId; }
    CBrenSID* GetSpeakerId() const { return m_pNewSpeakerId; }
    unsigned short GetSpeakerNum() const { return m_wSpeakerNum; }
    int IsNewSpeaker() const { return m_bNewSpeaker; }

private:
    void FreeSpeakers();

    CBrenSID m_SrcId;
    unsigned short m_wSpeakerNum;
    CBrenSID* m_pNewSpeakerId;
    bool m_bOwnSpeakers;
    int m_bNewSpeaker;
};

#endif

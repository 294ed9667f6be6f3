/*
 * Carries one id and one unsigned value; the class offers no getters for them.
 */
#ifndef CBREN_AVCPDU_VIDEO_CTRL_INDICATION_H
#define CBREN_AVCPDU_VIDEO_CTRL_INDICATION_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 30: a video control indication.
class CBrenAVCPduVideoCtrlIndication : public CBrenAVCPduBase {
public:
    CBrenAVCPduVideoCtrlIndication();
    CBrenAVCPduVideoCtrlIndication(const CBrenSID& id, unsigned int value);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    // 1 type byte, 16 for the id and 4 for the value make 21.
    unsigned GetLength() const { return 21; }

private:
    CBrenSID m_Id;
    unsigned int m_dwValue;
};

#endif

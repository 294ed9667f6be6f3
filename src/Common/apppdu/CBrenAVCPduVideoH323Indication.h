/*
 * Carries three ids and an int from the constructor to Encode, or from Decode into the members.
 */
#ifndef CBREN_AVCPDU_VIDEO_H323_INDICATION_H
#define CBREN_AVCPDU_VIDEO_H323_INDICATION_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 27: a video indication for an H.323 participant.
class CBrenAVCPduVideoH323Indication : public CBrenAVCPduBase {
public:
    CBrenAVCPduVideoH323Indication();
    CBrenAVCPduVideoH323Indication(const CBrenSID& id1, const CBrenSID& id2, const CBrenSID& id3,
                                   int value);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    // 1 type byte, 3 ids of 16 bytes and 4 for the int: 1 + 48 + 4 = 53.
    unsigned GetLength() const { return 53; }

private:
    CBrenSID m_Id1;
    CBrenSID m_Id2;
    CBrenSID m_Id3;
    int m_nValue;
};

#endif

/*
 * Declares a fixed-size PDU whose members are declared in wire order, while its constructor takes
 * the arguments in numeric order.
 */
#ifndef CBREN_AVCPDU_VIDEO_SYNC_INDICATION_H
#define CBREN_AVCPDU_VIDEO_SYNC_INDICATION_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 28: a video synchronisation indication; argument 5 goes out before argument 4.
class CBrenAVCPduVideoSyncIndication : public CBrenAVCPduBase {
public:
    CBrenAVCPduVideoSyncIndication();
    CBrenAVCPduVideoSyncIndication(const CBrenSID& id1, const CBrenSID& id2, const CBrenSID& id3,
                                   int arg4, int arg5, int arg6, int arg7);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    // Counts 1 type byte, three identifiers at 16 bytes and four ints at 4 bytes: 1 + 48 + 16 =
    // 65.
    unsigned GetLength() const { return 65; }

private:
    CBrenSID m_Id1;
    CBrenSID m_Id2;
    CBrenSID m_Id3;
    int m_nArg5;
    int m_nArg4;
    int m_nArg6;
    int m_nArg7;
};

#endif

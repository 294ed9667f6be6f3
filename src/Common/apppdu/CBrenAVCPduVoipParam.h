/*
 * Declares a fixed-size PDU that keeps its own copies of two identifiers and four numbers.
 */
#ifndef CBREN_AVCPDU_VOIP_PARAM_H
#define CBREN_AVCPDU_VOIP_PARAM_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 29: voice parameters; argument 4 goes out before argument 3.
class CBrenAVCPduVoipParam : public CBrenAVCPduBase {
public:
    CBrenAVCPduVoipParam();
    CBrenAVCPduVoipParam(const CBrenSID& id1, const CBrenSID& id2, int arg3, int arg4,
                         unsigned int arg5, unsigned int arg6);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    // Counts 1 type byte, two identifiers at 16 bytes and four numbers at 4 bytes: 1 + 32 + 16 =
    // 49.
    unsigned GetLength() const { return 49; }

private:
    CBrenSID m_Id1;
    CBrenSID m_Id2;
    int m_nArg4;
    int m_nArg3;
    unsigned int m_dwArg5;
    unsigned int m_dwArg6;
};

#endif

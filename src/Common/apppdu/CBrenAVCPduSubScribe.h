/*
 * Carries one id and an int between Encode on one side and Decode on the other.
 */
#ifndef CBREN_AVCPDU_SUB_SCRIBE_H
#define CBREN_AVCPDU_SUB_SCRIBE_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 17: a subscription to a source, or its end.
class CBrenAVCPduSubScribe : public CBrenAVCPduBase {
public:
    CBrenAVCPduSubScribe();
    CBrenAVCPduSubScribe(const CBrenSID& src, int subscribe);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    // 1 type byte + 16 for the id + 4 for the int = 21.
    unsigned GetLength() const { return 21; }

    const CBrenSID& GetSrcId() const { return m_SrcId; }
    int IsSubScribe() const { return m_bSubScribe; }

private:
    CBrenSID m_SrcId;
    int m_bSubScribe;
};

#endif

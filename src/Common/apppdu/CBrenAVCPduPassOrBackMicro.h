/*
 * Declares a message that pairs a requester and a destination identifier with an int flag. The
 * sender's constructor stores all three by value; on receipt a default object starts from zeros
 * and Decode fills it.
 */
#ifndef CBREN_AVCPDU_PASS_OR_BACK_MICRO_H
#define CBREN_AVCPDU_PASS_OR_BACK_MICRO_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 18: the microphone requested, granted or taken back.
class CBrenAVCPduPassOrBackMicro : public CBrenAVCPduBase {
public:
    CBrenAVCPduPassOrBackMicro();
    CBrenAVCPduPassOrBackMicro(const CBrenSID& requester, const CBrenSID& destination, int pass);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    unsigned GetLength() const { return 37; }

    const CBrenSID& GetRqstId() const { return m_RqstId; }
    const CBrenSID& GetDstId() const { return m_DstId; }
    int IsPassMicro() const { return m_bPassMicro; }

private:
    CBrenSID m_RqstId;
    CBrenSID m_DstId;
    int m_bPassMicro;
};

#endif

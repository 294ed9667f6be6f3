/*
 * Declares a message with two identifiers and an int flag, filled by the constructor for sending
 * or by Decode on receipt. The identifiers are held by value, so the sender's originals need not
 * outlive the constructor call.
 */
#ifndef CBREN_AVCPDU_NEW_SHOW_H
#define CBREN_AVCPDU_NEW_SHOW_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 21: a participant shown, or no longer shown.
class CBrenAVCPduNewShow : public CBrenAVCPduBase {
public:
    CBrenAVCPduNewShow();
    CBrenAVCPduNewShow(const CBrenSID& src, const CBrenSID& show, int newShow);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    unsigned GetLength() const { return 37; }

    const CBrenSID& GetSrcId() const { return m_SrcId; }
    const CBrenSID& GetShowId() const { return m_ShowId; }
    int IsNewShow() const { return m_bNewShow; }

private:
    CBrenSID m_SrcId;
    CBrenSID m_ShowId;
    int m_bNewShow;
};

#endif

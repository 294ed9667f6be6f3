#ifndef CBREN_AVCPDU_POP_SHOW_H
#define CBREN_AVCPDU_POP_SHOW_H

#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 22: the pop-up view and screen flags; built screen first, sent pop view first.
class CBrenAVCPduPopShow : public CBrenAVCPduBase {
public:
    CBrenAVCPduPopShow();
    CBrenAVCPduPopShow(int screen, int popView);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    unsigned GetLength() const { return 9; }

    int IsPopView() const { return m_bPopView; }
    int IsScreen() const { return m_bScreen; }

private:
    int m_bPopView;
    int m_bScreen;
};

#endif

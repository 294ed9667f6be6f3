/*
 * Carries a loop flag and two 16-bit numbers, which the getters return just as they were built or
 * decoded.
 */
#ifndef CBREN_AVCPDU_VIDEO_LOOP_H
#define CBREN_AVCPDU_VIDEO_LOOP_H

#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 24: video looping.
class CBrenAVCPduVideoLoop : public CBrenAVCPduBase {
public:
    CBrenAVCPduVideoLoop();
    CBrenAVCPduVideoLoop(int loop, unsigned short elapsedTime, unsigned short loopCount);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    // 1 type byte + 4 for the flag + 2 + 2 for the two shorts = 9.
    unsigned GetLength() const { return 9; }

    int IsLoop() const { return m_bLoop; }
    unsigned short ElipsTime() const { return m_wElipsTime; }
    unsigned short LoopNum() const { return m_wLoopNum; }

private:
    int m_bLoop;
    unsigned short m_wElipsTime;
    unsigned short m_wLoopNum;
};

#endif

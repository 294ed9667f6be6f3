#ifndef CBREN_AVCPDU_START_VIDEO_BFRAME_H
#define CBREN_AVCPDU_START_VIDEO_BFRAME_H

#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 31: a request to start a video frame; no fields.
class CBrenAVCPduStartVideoBFrame : public CBrenAVCPduBase {
public:
    CBrenAVCPduStartVideoBFrame();

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    unsigned GetLength() const { return 1; }
};

#endif

#ifndef CAUDIO_PKT_G711U_H
#define CAUDIO_PKT_G711U_H

#include "conference/rtppac/CAudioPktG711.h"
#include "thirdparty/g711/g711.h"

// G.711 mu-law packets (codec 46). One thread at a time.
class CAudioPktG711u : public CAudioPktG711 {
public:
    CAudioPktG711u() : CAudioPktG711(CODEC_G711U, g711_ulaw_encode, g711_ulaw_decode) {}
};

#endif

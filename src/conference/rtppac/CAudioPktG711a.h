#ifndef CAUDIO_PKT_G711A_H
#define CAUDIO_PKT_G711A_H

#include "conference/rtppac/CAudioPktG711.h"
#include "thirdparty/g711/g711.h"

// G.711 A-law packets (codec 45). One thread at a time.
class CAudioPktG711a : public CAudioPktG711 {
public:
    CAudioPktG711a() : CAudioPktG711(CODEC_G711A, g711_alaw_encode, g711_alaw_decode) {}
};

#endif

#ifndef CAUDIO_PKT_G729A_H
#define CAUDIO_PKT_G729A_H

#include "conference/rtppac/CAudioPkt.h"
#include "thirdparty/g729a/g729a.h"

// G.729 Annex A packets (codec 40): two 10 ms frames of 80 samples a packet, 20 coded bytes,
// from an encoder of the packetiser's own. There is no decoder: DecodeData answers 0.
// One thread at a time.
class CAudioPktG729a : public CAudioPkt {
public:
    CAudioPktG729a();
    ~CAudioPktG729a() override;

    int EncodeData(const short* samples, int count, int capacity, char* out) override;
    int DecodeData(const char* data, int length, int capacity, short* out) override;

private:
    g729a_encoder* m_encoder;  // owned

    CAudioPktG729a(const CAudioPktG729a&) = delete;
    CAudioPktG729a& operator=(const CAudioPktG729a&) = delete;
};

#endif

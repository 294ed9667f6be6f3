#ifndef CAUDIO_PKT_G711_H
#define CAUDIO_PKT_G711_H

#include "conference/rtppac/CAudioPkt.h"

// G.711 packets of either law: 320 samples a packet, one code byte per sample, coded by the
// law's pair of functions. One thread at a time.
class CAudioPktG711 : public CAudioPkt {
public:
    typedef void (*Encoder)(unsigned char* out, const short* pcm, unsigned int samples);
    typedef void (*Decoder)(short* out, const unsigned char* codes, unsigned int bytes);

    int EncodeData(const short* samples, int count, int capacity, char* out) override;
    int DecodeData(const char* data, int length, int capacity, short* out) override;

protected:
    CAudioPktG711(int codec, Encoder encode, Decoder decode);

private:
    Encoder m_encode;
    Decoder m_decode;
};

#endif

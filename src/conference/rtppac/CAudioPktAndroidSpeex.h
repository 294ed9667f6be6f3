#ifndef CAUDIO_PKT_ANDROID_SPEEX_H
#define CAUDIO_PKT_ANDROID_SPEEX_H

#include <speex/speex_bits.h>

#include "conference/rtppac/CAudioPkt.h"

// Speex wideband packets (codec 42): 640 samples at 16 kHz a packet, coded as two 320-sample
// frames at 16,000 bit/s. After more than three silent blocks it sends one comfort-noise frame
// for every five silent blocks and nothing for the rest, and marks the first speech block
// after more than two silent ones as the start of a talk spurt. Every block counts as speech
// unless a subclass decides otherwise: there is no voice detector.
// One thread at a time.
class CAudioPktAndroidSpeex : public CAudioPkt {
public:
    enum { BLOCK_SAMPLES = 640, FRAME_SAMPLES = 320, MAX_CODED_BYTES = 1024 };

    // The comfort-noise frame speex peers expect.
    static const unsigned char CNG_DATA16K[13];

    CAudioPktAndroidSpeex();
    ~CAudioPktAndroidSpeex() override;

    // Takes at least 640 samples; answers the coded bytes, 13 for a comfort-noise frame, 0
    // for a silent block that sends nothing, -2 when `capacity` cannot hold the frames.
    int EncodeData(const short* samples, int count, int capacity, char* out) override;
    // Takes at most 1024 bytes and needs room for 640 samples; answers 640. A frame that does
    // not decode comes out as silence.
    int DecodeData(const char* data, int length, int capacity, short* out) override;

protected:
    // Whether a block of 640 samples holds speech.
    virtual bool IsVoice(const short* block);

private:
    int ComfortNoise(int capacity, char* out);
    void DecodeFrame(short* out);

    SpeexBits m_encodeBits;
    SpeexBits m_decodeBits;
    void* m_encoder;
    void* m_decoder;
    int m_silentBlocks;
    int m_comfortNoiseBlocks;
    short m_block[BLOCK_SAMPLES];  // speex takes its input as writable; the caller's is const
};

#endif

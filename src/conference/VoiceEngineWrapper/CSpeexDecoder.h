#ifndef CSPEEX_DECODER_H
#define CSPEEX_DECODER_H

#include <speex/speex_bits.h>

struct _SpeexDecConfig {
    int sampleRate;  // Hz
    int framesPerPacket;
};

// One speex decoder with perceptual enhancement: a received packet in, host-order 16-bit
// samples out. Only the first frame of a packet is decoded. One thread at a time.
class CSpeexDecoder final {
public:
    CSpeexDecoder();
    ~CSpeexDecoder();

    // False for a null config, a second Create, a rate above 48000 Hz or a failed init.
    virtual bool Create(_SpeexDecConfig* config);
    // `out` is valid until the next call; false for a corrupt stream.
    virtual bool Decode(unsigned char* data, unsigned long length, unsigned char*& out,
                        unsigned long& outLength);
    virtual void Destroy();

    int FrameSize() const { return m_frameSize; }

private:
    SpeexBits m_bits;
    bool m_bitsReady = false;
    void* m_state = nullptr;
    int m_frameSize = 0;
    int m_framesPerPacket = 1;
    short* m_output = nullptr;

    CSpeexDecoder(const CSpeexDecoder&) = delete;
    CSpeexDecoder& operator=(const CSpeexDecoder&) = delete;
};

#endif

#ifndef CSPEEX_ENCODER_H
#define CSPEEX_ENCODER_H

#include <speex/speex_bits.h>

struct _SpeexEncConfig {
    int sampleRate;  // Hz
    int quality;
    int complexity;
};

// One speex encoder: a frame of host-order 16-bit samples in, one terminated frame out. One
// thread at a time.
class CSpeexEncoder {
public:
    CSpeexEncoder();
    // Virtual so that the transcoder can own a replacement encoder.
    virtual ~CSpeexEncoder();

    // False for a null config, a second Create, a rate above 48000 Hz or a failed init.
    virtual bool Create(_SpeexEncConfig* config);
    // Encodes the frame at the start of `pcm` (`length` bytes, at least a frame's worth); `out`
    // is valid until the next call.
    virtual bool Encode(unsigned char* pcm, unsigned long length, unsigned char*& out,
                        unsigned long& outLength);
    virtual void Destroy();

    int FrameSize() const { return m_frameSize; }

private:
    static constexpr int kOutputBytes = 2000;

    SpeexBits m_bits;
    bool m_bitsReady = false;
    void* m_state = nullptr;
    int m_frameSize = 0;
    unsigned char* m_output;

    CSpeexEncoder(const CSpeexEncoder&) = delete;
    CSpeexEncoder& operator=(const CSpeexEncoder&) = delete;
};

#endif

#ifndef CSPEEX_TRANSCODER_H
#define CSPEEX_TRANSCODER_H

class CSpeexEncoder;
class IBVKVoiceEngineSink;

// Turns the engine's 10 ms L16 payloads (16 kHz, big-endian) into speex wideband RTP packets of
// payload type 110, one per 20 ms. The packets carry the SSRC of the engine's first packet, a
// sequence number from 0 and a timestamp from 0 that counts milliseconds (20 per packet), as
// the speex peers expect. Runs on the engine's capture thread only; allocates nothing after
// construction.
class CSpeexTranscoder {
public:
    // `ssrc` is the four bytes as they stand in the engine's packet. `ok` tells whether the
    // encoder could be made; if not, the object may only be deleted.
    CSpeexTranscoder(IBVKVoiceEngineSink* sink, unsigned int ssrc, bool& ok);
    // The same over an encoder of the caller's making, which the transcoder owns and creates.
    CSpeexTranscoder(IBVKVoiceEngineSink* sink, unsigned int ssrc, CSpeexEncoder* encoder,
                     bool& ok);
    ~CSpeexTranscoder();

    // True when a packet is ready in `out` (valid until the next call) with `outLength` bytes.
    bool Transcode(unsigned char* payload, int length, unsigned char*& out, int& outLength);

private:
    static constexpr unsigned kBufferBytes = 1000;
    static constexpr unsigned kFrameBytes = 640;  // 320 samples, 20 ms at 16 kHz

    [[maybe_unused]] IBVKVoiceEngineSink* m_sink;  // kept, not used
    unsigned int m_ssrc;
    CSpeexEncoder* m_encoder;
    unsigned char* m_pcm = nullptr;
    unsigned m_buffered = 0;
    unsigned char* m_packet = nullptr;
    unsigned short m_sequence = 0;
    unsigned m_timestamp = 0;

    CSpeexTranscoder(const CSpeexTranscoder&) = delete;
    CSpeexTranscoder& operator=(const CSpeexTranscoder&) = delete;
};

#endif

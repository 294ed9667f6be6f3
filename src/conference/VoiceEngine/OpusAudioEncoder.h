/*
 * Declares an encoder that owns its libopus state and a buffer for one frame, filled across
 * successive AddBlock calls.
 */
#ifndef VOE_OPUS_AUDIO_ENCODER_H
#define VOE_OPUS_AUDIO_ENCODER_H

#include "conference/VoiceEngine/AudioEncoder.h"

struct OpusEncoder;

namespace voe {

// Opus, 20 ms mono frames fed at 16 kHz; the RTP clock stays 48 kHz (RFC 7587).
class OpusAudioEncoder : public AudioEncoder {
public:
    explicit OpusAudioEncoder(int bitRate);
    ~OpusAudioEncoder() override;
    bool IsValid() const { return m_encoder != nullptr; }
    int AddBlock(const int16_t* block, uint8_t* payload, size_t capacity) override;
    // Drops a half-gathered frame, so old sound is not joined to new; the libopus state is left as
    // it is.
    void Reset() override { m_collected = 0; }
    int BlocksPerPacket() const override { return 2; }

private:
    // Two blocks of 160 samples, which must stay in step with BlocksPerPacket.
    static constexpr int kFrameSamples = 320;

    OpusEncoder* m_encoder = nullptr;
    int16_t m_samples[kFrameSamples];
    int m_collected = 0;

    OpusAudioEncoder(const OpusAudioEncoder&) = delete;
    OpusAudioEncoder& operator=(const OpusAudioEncoder&) = delete;
};

}  // namespace voe

#endif

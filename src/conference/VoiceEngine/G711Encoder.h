#ifndef VOE_G711_ENCODER_H
#define VOE_G711_ENCODER_H

#include "conference/VoiceEngine/AudioEncoder.h"
#include "conference/VoiceEngine/Resampler.h"

namespace voe {

// PCMU or PCMA: 20 ms packets at 8 kHz from two 16 kHz blocks.
class G711Encoder : public AudioEncoder {
public:
    explicit G711Encoder(bool aLaw);
    int AddBlock(const int16_t* block, uint8_t* payload, size_t capacity) override;
    void Reset() override { m_collected = 0; }
    int BlocksPerPacket() const override { return 2; }

private:
    static constexpr size_t kPacketSamples = 160;

    bool m_aLaw;
    Resampler m_downsampler;
    int16_t m_samples[kPacketSamples];
    size_t m_collected = 0;
};

}  // namespace voe

#endif

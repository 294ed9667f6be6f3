#ifndef VOE_ILBC_ENCODER_H
#define VOE_ILBC_ENCODER_H

#include "conference/VoiceEngine/AudioEncoder.h"
#include "conference/VoiceEngine/Resampler.h"

struct iLBC_encinst_t_;

namespace voe {

// iLBC in its 30 ms mode (13.33 kb/s, 50 bytes a packet) at 8 kHz, from three 16 kHz blocks.
class IlbcEncoder : public AudioEncoder {
public:
    IlbcEncoder();
    ~IlbcEncoder() override;
    bool IsValid() const { return m_coder != nullptr; }
    int AddBlock(const int16_t* block, uint8_t* payload, size_t capacity) override;
    void Reset() override { m_collected = 0; }
    int BlocksPerPacket() const override { return 3; }

private:
    static constexpr size_t kPacketSamples = 240;
    static constexpr size_t kPacketBytes = 50;

    iLBC_encinst_t_* m_coder = nullptr;
    Resampler m_downsampler;
    int16_t m_samples[kPacketSamples];
    size_t m_collected = 0;
    // The coder writes 16-bit words.
    uint16_t m_payload[kPacketBytes / 2];

    IlbcEncoder(const IlbcEncoder&) = delete;
    IlbcEncoder& operator=(const IlbcEncoder&) = delete;
};

}  // namespace voe

#endif

#ifndef VOE_ILBC_DECODER_H
#define VOE_ILBC_DECODER_H

#include "conference/VoiceEngine/AudioDecoder.h"
#include "conference/VoiceEngine/Resampler.h"

struct iLBC_decinst_t_;

namespace voe {

// iLBC at 8 kHz, given out at 16 kHz: packets of one to three 30 ms frames (or 20 ms frames,
// which the coder switches to when it sees them); a lost packet is made up by the coder itself.
class IlbcDecoder : public AudioDecoder {
public:
    IlbcDecoder();
    ~IlbcDecoder() override;
    bool IsValid() const { return m_coder != nullptr; }
    int Decode(const uint8_t* payload, size_t length, int16_t* out, size_t capacity) override;
    int Conceal(int16_t* out, size_t samples) override;

private:
    // Three 30 ms frames: the longest packet the coder takes, 150 bytes giving 720 samples.
    static constexpr size_t kMaxPayload = 150;
    static constexpr size_t kMaxNarrowSamples = 720;

    iLBC_decinst_t_* m_coder = nullptr;
    Resampler m_upsampler;
    // The coder reads 16-bit words, so the payload is copied to where they are aligned.
    uint16_t m_payload[kMaxPayload / 2];
    int16_t m_narrow[kMaxNarrowSamples];
    int16_t m_wide[2 * kMaxNarrowSamples];

    IlbcDecoder(const IlbcDecoder&) = delete;
    IlbcDecoder& operator=(const IlbcDecoder&) = delete;
};

}  // namespace voe

#endif

#ifndef VOE_G711_DECODER_H
#define VOE_G711_DECODER_H

#include "conference/VoiceEngine/AudioDecoder.h"
#include "conference/VoiceEngine/FadeConcealer.h"
#include "conference/VoiceEngine/Resampler.h"

namespace voe {

// PCMU or PCMA at 8 kHz, given out at 16 kHz; loss is concealed by fading.
class G711Decoder : public AudioDecoder {
public:
    explicit G711Decoder(bool aLaw);
    int Decode(const uint8_t* payload, size_t length, int16_t* out, size_t capacity) override;
    int Conceal(int16_t* out, size_t samples) override { return m_concealer.Conceal(out, samples); }

private:
    bool m_aLaw;
    Resampler m_upsampler;
    FadeConcealer m_concealer;
    int16_t m_narrow[kMaxPacketSamples / 2];
};

}  // namespace voe

#endif

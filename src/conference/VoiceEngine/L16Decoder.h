#ifndef VOE_L16_DECODER_H
#define VOE_L16_DECODER_H

#include "conference/VoiceEngine/AudioDecoder.h"
#include "conference/VoiceEngine/FadeConcealer.h"

namespace voe {

// Linear 16-bit PCM at 16 kHz in network byte order; loss is concealed by fading.
class L16Decoder : public AudioDecoder {
public:
    int Decode(const uint8_t* payload, size_t length, int16_t* out, size_t capacity) override;
    int Conceal(int16_t* out, size_t samples) override { return m_concealer.Conceal(out, samples); }

private:
    FadeConcealer m_concealer;
};

}  // namespace voe

#endif

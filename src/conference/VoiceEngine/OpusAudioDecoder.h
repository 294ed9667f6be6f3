#ifndef VOE_OPUS_AUDIO_DECODER_H
#define VOE_OPUS_AUDIO_DECODER_H

#include "conference/VoiceEngine/AudioDecoder.h"

struct OpusDecoder;

namespace voe {

// Opus decoded straight to 16 kHz mono; a lost packet is made up by the decoder itself.
class OpusAudioDecoder : public AudioDecoder {
public:
    OpusAudioDecoder();
    ~OpusAudioDecoder() override;
    bool IsValid() const { return m_decoder != nullptr; }
    int Decode(const uint8_t* payload, size_t length, int16_t* out, size_t capacity) override;
    int Conceal(int16_t* out, size_t samples) override;

private:
    OpusDecoder* m_decoder = nullptr;

    OpusAudioDecoder(const OpusAudioDecoder&) = delete;
    OpusAudioDecoder& operator=(const OpusAudioDecoder&) = delete;
};

}  // namespace voe

#endif

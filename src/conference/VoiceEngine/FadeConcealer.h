#ifndef VOE_FADE_CONCEALER_H
#define VOE_FADE_CONCEALER_H

#include <cstddef>
#include <cstdint>

#include "conference/VoiceEngine/AudioDecoder.h"

namespace voe {

// Loss concealment for coders without their own: the last good packet is repeated, fading
// linearly to silence over 120 ms of consecutive loss. A voiced packet repeated whole keeps its
// pitch, so one lost packet is barely heard.
class FadeConcealer {
public:
    void Remember(const int16_t* samples, size_t count);
    int Conceal(int16_t* out, size_t samples);

private:
    static constexpr size_t kFadeSamples = 1920;

    int16_t m_last[AudioDecoder::kMaxPacketSamples] = {};
    size_t m_lastCount = 0;
    size_t m_position = 0;
    size_t m_concealed = 0;
};

}  // namespace voe

#endif

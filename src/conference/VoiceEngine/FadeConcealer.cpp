/*
 * Keeps a copy of the last decoded packet and plays it in a loop with falling gain when packets
 * are missing. Remember restarts the fade; successive Conceal calls continue it.
 */
#include "conference/VoiceEngine/FadeConcealer.h"

#include <algorithm>
#include <cstring>

namespace voe {

void FadeConcealer::Remember(const int16_t* samples, size_t count) {
    m_lastCount = std::min(count, AudioDecoder::kMaxPacketSamples);
    std::memcpy(m_last, samples, m_lastCount * sizeof(int16_t));
    m_position = 0;
    m_concealed = 0;
}

int FadeConcealer::Conceal(int16_t* out, size_t samples) {
    for (size_t i = 0; i < samples; ++i) {
        int32_t value = 0;
        if (m_lastCount > 0 && m_concealed < kFadeSamples) {
            // After 960 concealed samples the gain is 960/1920, one half. From 1920 on, the output
            // stays zero until the next Remember.
            value = m_last[m_position] * static_cast<int32_t>(kFadeSamples - m_concealed) /
                    static_cast<int32_t>(kFadeSamples);
            m_position = (m_position + 1) % m_lastCount;
            ++m_concealed;
        }
        out[i] = static_cast<int16_t>(value);
    }
    return static_cast<int>(samples);
}

}  // namespace voe

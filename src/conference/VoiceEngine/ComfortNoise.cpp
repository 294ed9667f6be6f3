/*
 * Measures a block's loudness as one level byte and, the other way, turns such a byte into the
 * amplitude of generated noise. SetLevel must come before Generate, since the amplitude starts at
 * zero and gives silence.
 */
#include "conference/VoiceEngine/ComfortNoise.h"

#include <cmath>

namespace voe {

uint8_t ComfortNoise::LevelOf(const int16_t* samples, size_t count) {
    double energy = 0;
    for (size_t i = 0; i < count; ++i) energy += double(samples[i]) * samples[i];
    double rms = count ? std::sqrt(energy / count) : 0;
    // Keeps log10 away from zero; an empty block lands here too.
    if (rms < 1) return 127;
    double dbov = -20.0 * std::log10(rms / 32768.0);
    if (dbov < 0) dbov = 0;
    if (dbov > 127) dbov = 127;
    // The fraction is cut off: 20.9 becomes 20.
    return static_cast<uint8_t>(dbov);
}

void ComfortNoise::SetLevel(uint8_t level) {
    // Uniform noise in [-a, a] has an RMS of a / sqrt(3).
    double rms = 32768.0 * std::pow(10.0, -(level & 0x7F) / 20.0);
    m_amplitude = rms * std::sqrt(3.0);
}

void ComfortNoise::Generate(int16_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        m_seed = m_seed * 1664525u + 1013904223u;
        double unit = (m_seed >> 8) / double(1u << 24) * 2.0 - 1.0;
        double value = unit * m_amplitude;
        // Level 0 gives an amplitude near 56756, beyond 16 bits.
        if (value > 32767) value = 32767;
        if (value < -32768) value = -32768;
        out[i] = static_cast<int16_t>(value);
    }
}

}  // namespace voe

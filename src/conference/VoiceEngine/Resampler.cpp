/*
 * Converts mono blocks through a Speex resampler state, or copies them when both rates are equal.
 */
#include "conference/VoiceEngine/Resampler.h"

#include <speex/speex_resampler.h>

#include <algorithm>
#include <cstring>

namespace voe {

namespace {
// The library's voice quality: its shorter filter keeps the conversion's delay near 2 ms.
constexpr int kQuality = SPEEX_RESAMPLER_QUALITY_VOIP;
}  // namespace

Resampler::Resampler(int inputRateHz, int outputRateHz)
    : m_inputRate(inputRateHz),
      m_outputRate(outputRateHz),
      m_passThrough(inputRateHz == outputRateHz && inputRateHz > 0) {
    // Both cases leave m_state null; m_passThrough tells them apart, so equal positive rates are
    // valid and a zero or negative rate is not.
    if (m_passThrough || inputRateHz <= 0 || outputRateHz <= 0) return;
    int error = 0;
    // A failed init returns null, which makes IsValid false and Process return 0.
    m_state = speex_resampler_init(1, inputRateHz, outputRateHz, kQuality, &error);
}

Resampler::~Resampler() {
    if (m_state) speex_resampler_destroy(m_state);
}

size_t Resampler::Process(const int16_t* in, size_t inCount, int16_t* out, size_t outCapacity) {
    if (m_passThrough) {
        size_t n = std::min(inCount, outCapacity);
        std::memcpy(out, in, n * sizeof(int16_t));
        return n;
    }
    if (!m_state) return 0;
    spx_uint32_t inLength = static_cast<spx_uint32_t>(inCount);
    spx_uint32_t outLength = static_cast<spx_uint32_t>(outCapacity);
    // The lengths go in as samples offered and room available, and come back as samples consumed
    // and written.
    speex_resampler_process_int(m_state, 0, in, &inLength, out, &outLength);
    return outLength;
}

}  // namespace voe

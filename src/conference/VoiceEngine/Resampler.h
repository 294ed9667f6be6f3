#ifndef VOE_RESAMPLER_H
#define VOE_RESAMPLER_H

#include <cstddef>
#include <cstdint>

struct SpeexResamplerState_;

namespace voe {

// Mono 16-bit sample-rate conversion between two fixed rates. The filter keeps its history
// across calls, so consecutive blocks join without a seam. One thread at a time.
class Resampler {
public:
    Resampler(int inputRateHz, int outputRateHz);
    ~Resampler();

    bool IsValid() const { return m_state != nullptr || m_passThrough; }
    // Converts all `inCount` samples and returns how many were written (at most `outCapacity`).
    size_t Process(const int16_t* in, size_t inCount, int16_t* out, size_t outCapacity);
    int InputRate() const { return m_inputRate; }
    int OutputRate() const { return m_outputRate; }

private:
    int m_inputRate;
    int m_outputRate;
    bool m_passThrough;
    SpeexResamplerState_* m_state = nullptr;

    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;
};

}  // namespace voe

#endif

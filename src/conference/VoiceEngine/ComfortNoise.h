#ifndef VOE_COMFORT_NOISE_H
#define VOE_COMFORT_NOISE_H

#include <cstddef>
#include <cstdint>

namespace voe {

// Comfort noise as RFC 3389 carries it: one level byte, the noise power in -dBov (0 to 127).
// The sender measures the level of its silent blocks; the receiver fills the silence with
// white noise of that level.
class ComfortNoise {
public:
    static uint8_t LevelOf(const int16_t* samples, size_t count);

    void SetLevel(uint8_t level);
    void Generate(int16_t* out, size_t count);

private:
    double m_amplitude = 0;
    uint32_t m_seed = 0x1234567u;
};

}  // namespace voe

#endif

#include "conference/VoiceEngine/L16Decoder.h"

namespace voe {

int L16Decoder::Decode(const uint8_t* payload, size_t length, int16_t* out, size_t capacity) {
    size_t count = length / 2;
    // An odd byte count is no whole number of samples: not L16 as this engine sends it.
    if (count == 0 || length % 2 != 0 || count > kMaxPacketSamples || count > capacity) return -1;
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>((payload[2 * i] << 8) | payload[2 * i + 1]);
    m_concealer.Remember(out, count);
    return static_cast<int>(count);
}

}  // namespace voe

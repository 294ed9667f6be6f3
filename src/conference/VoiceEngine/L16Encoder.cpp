/*
 * Writes one engine block as one packet payload, high byte first, so a sample of 0x1234 goes out
 * as 0x12, 0x34. A buffer too small for the whole block gives -1 with nothing written.
 */
#include "conference/VoiceEngine/L16Encoder.h"

#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

int L16Encoder::AddBlock(const int16_t* block, uint8_t* payload, size_t capacity) {
    if (capacity < 2 * kBlockSamples) return -1;
    for (int i = 0; i < kBlockSamples; ++i) {
        uint16_t sample = static_cast<uint16_t>(block[i]);
        payload[2 * i] = static_cast<uint8_t>(sample >> 8);
        payload[2 * i + 1] = static_cast<uint8_t>(sample);
    }
    return 2 * kBlockSamples;
}

}  // namespace voe

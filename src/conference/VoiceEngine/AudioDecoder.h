#ifndef VOE_AUDIO_DECODER_H
#define VOE_AUDIO_DECODER_H

#include <cstddef>
#include <cstdint>

namespace voe {

// One receive codec: turns a payload into 16 kHz mono samples and makes up audio for a lost
// packet. Used by one play channel's playout side at a time.
class AudioDecoder {
public:
    // The longest packet any decoder gives: 120 ms at 16 kHz.
    static constexpr size_t kMaxPacketSamples = 1920;

    virtual ~AudioDecoder() {}
    // The number of samples written, or -1 for a payload it cannot take (nothing written).
    virtual int Decode(const uint8_t* payload, size_t length, int16_t* out, size_t capacity) = 0;
    // Writes `samples` samples standing in for a lost packet; returns the count written.
    virtual int Conceal(int16_t* out, size_t samples) = 0;
};

}  // namespace voe

#endif

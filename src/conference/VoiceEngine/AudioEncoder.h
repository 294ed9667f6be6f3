#ifndef VOE_AUDIO_ENCODER_H
#define VOE_AUDIO_ENCODER_H

#include <cstddef>
#include <cstdint>

namespace voe {

// One send codec: takes the capture path's 10 ms blocks at 16 kHz mono and gives a payload
// whenever a packet's worth has been collected. Used on the capture thread only; after
// construction it never allocates.
class AudioEncoder {
public:
    virtual ~AudioEncoder() {}
    // The payload's byte count when a packet is complete, 0 while it collects, -1 on failure.
    virtual int AddBlock(const int16_t* block, uint8_t* payload, size_t capacity) = 0;
    // Forgets a partly collected packet, as when a silence gap starts.
    virtual void Reset() = 0;
    virtual int BlocksPerPacket() const = 0;
};

}  // namespace voe

#endif

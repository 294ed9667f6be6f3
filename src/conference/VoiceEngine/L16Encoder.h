#ifndef VOE_L16_ENCODER_H
#define VOE_L16_ENCODER_H

#include "conference/VoiceEngine/AudioEncoder.h"

namespace voe {

// Linear 16-bit PCM at 16 kHz, network byte order, one 10 ms block per packet.
class L16Encoder : public AudioEncoder {
public:
    int AddBlock(const int16_t* block, uint8_t* payload, size_t capacity) override;
    void Reset() override {}
    int BlocksPerPacket() const override { return 1; }
};

}  // namespace voe

#endif

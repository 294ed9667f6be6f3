#ifndef VOE_ISAC_ENCODER_H
#define VOE_ISAC_ENCODER_H

#include "conference/VoiceEngine/AudioEncoder.h"

struct WebRtcISACStruct;

namespace voe {

// iSAC wideband at 16 kHz in instantaneous mode: 30 ms packets at a fixed target rate, not
// adapted to what the receiver reports. The coder collects the three 10 ms blocks itself.
class IsacEncoder : public AudioEncoder {
public:
    explicit IsacEncoder(int bitRate);
    ~IsacEncoder() override;
    bool IsValid() const { return m_coder != nullptr; }
    int AddBlock(const int16_t* block, uint8_t* payload, size_t capacity) override;
    void Reset() override;
    int BlocksPerPacket() const override { return 3; }

private:
    // The most the coder writes for one packet.
    static constexpr size_t kMaxPayload = 600;

    bool Start();

    WebRtcISACStruct* m_coder = nullptr;
    int m_bitRate;
    uint8_t m_payload[kMaxPayload];

    IsacEncoder(const IsacEncoder&) = delete;
    IsacEncoder& operator=(const IsacEncoder&) = delete;
};

}  // namespace voe

#endif

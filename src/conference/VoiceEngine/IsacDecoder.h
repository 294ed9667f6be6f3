#ifndef VOE_ISAC_DECODER_H
#define VOE_ISAC_DECODER_H

#include "conference/VoiceEngine/AudioDecoder.h"
#include "conference/VoiceEngine/FadeConcealer.h"

struct WebRtcISACStruct;

namespace voe {

// iSAC wideband, 30 or 60 ms packets at 16 kHz. The coder's own concealment gives silence, so
// loss is concealed by fading, as for the coders without one.
class IsacDecoder : public AudioDecoder {
public:
    IsacDecoder();
    ~IsacDecoder() override;
    bool IsValid() const { return m_coder != nullptr; }
    int Decode(const uint8_t* payload, size_t length, int16_t* out, size_t capacity) override;
    int Conceal(int16_t* out, size_t samples) override { return m_concealer.Conceal(out, samples); }

private:
    // The most one packet gives: 60 ms.
    static constexpr size_t kMaxFrameSamples = 960;

    WebRtcISACStruct* m_coder = nullptr;
    FadeConcealer m_concealer;

    IsacDecoder(const IsacDecoder&) = delete;
    IsacDecoder& operator=(const IsacDecoder&) = delete;
};

}  // namespace voe

#endif

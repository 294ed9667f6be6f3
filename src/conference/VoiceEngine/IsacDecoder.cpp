/*
 * Decodes straight into the caller's buffer, with no resampling, and gives each good packet to the
 * concealer, which Conceal later draws on. A rejected packet leaves the concealer as it was.
 */
#include "conference/VoiceEngine/IsacDecoder.h"

#include <modules/audio_coding/codecs/isac/main/include/isac.h>

namespace voe {

namespace {
// The coder reads no more than this of a payload.
constexpr size_t kMaxPayload = 600;
}  // namespace

IsacDecoder::IsacDecoder() {
    if (WebRtcIsac_Create(&m_coder) != 0) {
        m_coder = nullptr;
        return;
    }
    WebRtcIsac_DecoderInit(m_coder);
}

IsacDecoder::~IsacDecoder() {
    if (m_coder) WebRtcIsac_Free(m_coder);
}

int IsacDecoder::Decode(const uint8_t* payload, size_t length, int16_t* out, size_t capacity) {
    // Room for a full 960 samples is needed even for a 30 ms packet, as the coder is not told the
    // capacity.
    if (!m_coder || length == 0 || length > kMaxPayload || capacity < kMaxFrameSamples) return -1;
    int16_t speechType = 0;
    int count = WebRtcIsac_Decode(m_coder, payload, length, out, &speechType);
    if (count <= 0 || static_cast<size_t>(count) > kMaxFrameSamples) return -1;
    m_concealer.Remember(out, static_cast<size_t>(count));
    return count;
}

}  // namespace voe

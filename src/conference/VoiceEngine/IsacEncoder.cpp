#include "conference/VoiceEngine/IsacEncoder.h"

#include <modules/audio_coding/codecs/isac/main/include/isac.h>

#include <cstring>

namespace voe {

namespace {
constexpr int16_t kInstantaneous = 1;  // the coder's "channel independent" mode
constexpr int kFrameMs = 30;
}  // namespace

IsacEncoder::IsacEncoder(int bitRate) : m_bitRate(bitRate) {
    if (WebRtcIsac_Create(&m_coder) != 0) {
        m_coder = nullptr;
        return;
    }
    if (!Start()) {
        WebRtcIsac_Free(m_coder);
        m_coder = nullptr;
    }
}

IsacEncoder::~IsacEncoder() {
    if (m_coder) WebRtcIsac_Free(m_coder);
}

bool IsacEncoder::Start() {
    return WebRtcIsac_EncoderInit(m_coder, kInstantaneous) == 0 &&
           WebRtcIsac_Control(m_coder, m_bitRate, kFrameMs) == 0;
}

int IsacEncoder::AddBlock(const int16_t* block, uint8_t* payload, size_t capacity) {
    if (!m_coder) return -1;
    int bytes = WebRtcIsac_Encode(m_coder, block, m_payload);
    if (bytes <= 0) return bytes == 0 ? 0 : -1;
    if (static_cast<size_t>(bytes) > capacity) return -1;
    std::memcpy(payload, m_payload, static_cast<size_t>(bytes));
    return bytes;
}

void IsacEncoder::Reset() {
    // The coder holds the blocks of the packet it collects; starting it again drops them.
    if (m_coder) Start();
}

}  // namespace voe

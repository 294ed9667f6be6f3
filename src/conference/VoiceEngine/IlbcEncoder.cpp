/*
 * Gathers downsampled blocks until a packet is full, encodes it into an aligned buffer and copies
 * the bytes out. AddBlock returns 0 while gathering and -1 on failure.
 */
#include "conference/VoiceEngine/IlbcEncoder.h"

#include <modules/audio_coding/codecs/ilbc/ilbc.h>

#include <cstring>

#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

namespace {
constexpr int16_t kFrameMs = 30;
}

IlbcEncoder::IlbcEncoder() : m_downsampler(kEngineRateHz, 8000) {
    if (WebRtcIlbcfix_EncoderCreate(&m_coder) != 0) {
        m_coder = nullptr;
        return;
    }
    // A coder that was created but not initialised is freed at once, so a non-null m_coder means
    // it is ready to use.
    if (WebRtcIlbcfix_EncoderInit(m_coder, kFrameMs) != 0) {
        WebRtcIlbcfix_EncoderFree(m_coder);
        m_coder = nullptr;
    }
}

IlbcEncoder::~IlbcEncoder() {
    if (m_coder) WebRtcIlbcfix_EncoderFree(m_coder);
}

int IlbcEncoder::AddBlock(const int16_t* block, uint8_t* payload, size_t capacity) {
    if (!m_coder) return -1;
    // Each block adds 80 samples, so the third one reaches 240.
    m_collected += m_downsampler.Process(block, kBlockSamples, m_samples + m_collected,
                                         kPacketSamples - m_collected);
    if (m_collected < kPacketSamples) return 0;
    // Cleared before encoding, so a failed packet is not tried again.
    m_collected = 0;
    int bytes = WebRtcIlbcfix_Encode(m_coder, m_samples, kPacketSamples,
                                     reinterpret_cast<uint8_t*>(m_payload));
    if (bytes != static_cast<int>(kPacketBytes) || capacity < kPacketBytes) return -1;
    std::memcpy(payload, m_payload, kPacketBytes);
    return bytes;
}

}  // namespace voe

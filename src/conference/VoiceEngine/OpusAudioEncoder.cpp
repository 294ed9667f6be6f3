/*
 * Gathers 10 ms blocks until a 20 ms frame is full, then encodes it into the caller's payload.
 * AddBlock gives 0 while the frame is filling, the byte count when a packet is ready and -1 on
 * failure.
 */
#include "conference/VoiceEngine/OpusAudioEncoder.h"

#include <opus/opus.h>

#include <cstring>

#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

OpusAudioEncoder::OpusAudioEncoder(int bitRate) {
    int error = OPUS_OK;
    m_encoder = opus_encoder_create(kEngineRateHz, 1, OPUS_APPLICATION_VOIP, &error);
    if (error != OPUS_OK) {
        m_encoder = nullptr;
        return;
    }
    opus_encoder_ctl(m_encoder, OPUS_SET_BITRATE(bitRate));
}

OpusAudioEncoder::~OpusAudioEncoder() {
    if (m_encoder) opus_encoder_destroy(m_encoder);
}

int OpusAudioEncoder::AddBlock(const int16_t* block, uint8_t* payload, size_t capacity) {
    if (!m_encoder) return -1;
    std::memcpy(m_samples + m_collected, block, kBlockSamples * sizeof(int16_t));
    m_collected += kBlockSamples;
    if (m_collected < kFrameSamples) return 0;
    // Cleared before encoding, so a frame that fails is dropped and the next block starts a new
    // one instead of running past m_samples.
    m_collected = 0;
    opus_int32 bytes = opus_encode(m_encoder, m_samples, kFrameSamples, payload,
                                   static_cast<opus_int32>(capacity));
    return bytes > 0 ? bytes : -1;
}

}  // namespace voe

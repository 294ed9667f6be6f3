/*
 * Wraps one libopus decoder that turns payloads into 16 kHz mono samples and also fills in for
 * lost packets. Decode and Conceal work on the same decoder state, so they must be called in
 * playout order. If creation failed, Decode gives -1 and Conceal gives silence.
 */
#include "conference/VoiceEngine/OpusAudioDecoder.h"

#include <opus/opus.h>

#include <algorithm>
#include <cstring>

#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

OpusAudioDecoder::OpusAudioDecoder() {
    int error = OPUS_OK;
    m_decoder = opus_decoder_create(kEngineRateHz, 1, &error);
    if (error != OPUS_OK) m_decoder = nullptr;
}

OpusAudioDecoder::~OpusAudioDecoder() {
    if (m_decoder) opus_decoder_destroy(m_decoder);
}

int OpusAudioDecoder::Decode(const uint8_t* payload, size_t length, int16_t* out, size_t capacity) {
    if (!m_decoder || length == 0 || length > 1275 * 3) return -1;
    int frames = static_cast<int>(std::min(capacity, kMaxPacketSamples));
    int count = opus_decode(m_decoder, payload, static_cast<opus_int32>(length), out, frames, 0);
    return count > 0 ? count : -1;
}

int OpusAudioDecoder::Conceal(int16_t* out, size_t samples) {
    // The decoder conceals in whole 2.5 ms steps (40 samples at 16 kHz).
    size_t asked = std::min(samples, kMaxPacketSamples) / 40 * 40;
    // A null payload asks libopus for concealment, and the frame size then says how much sound is
    // missing.
    int count = m_decoder && asked > 0
                    ? opus_decode(m_decoder, nullptr, 0, out, static_cast<int>(asked), 0)
                    : 0;
    if (count < 0) count = 0;
    // Whatever the decoder did not make is silence, so the caller gets the full length: for 330
    // samples, 320 are asked for and at least the last 10 are zeros.
    std::fill(out + count, out + samples, 0);
    return static_cast<int>(samples);
}

}  // namespace voe

/*
 * Decodes packets, or lets the coder make up lost ones, at 8 kHz and upsamples both through the
 * same resampler, so its state runs on across losses. If the coder cannot be set up, Decode fails
 * and Conceal gives silence.
 */
#include "conference/VoiceEngine/IlbcDecoder.h"

#include <modules/audio_coding/codecs/ilbc/ilbc.h>

#include <algorithm>
#include <cstring>

#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

namespace {
constexpr int16_t kFrameMs = 30;
}

IlbcDecoder::IlbcDecoder() : m_upsampler(8000, kEngineRateHz) {
    if (WebRtcIlbcfix_DecoderCreate(&m_coder) != 0) {
        m_coder = nullptr;
        return;
    }
    if (WebRtcIlbcfix_DecoderInit(m_coder, kFrameMs) != 0) {
        WebRtcIlbcfix_DecoderFree(m_coder);
        m_coder = nullptr;
    }
}

IlbcDecoder::~IlbcDecoder() {
    if (m_coder) WebRtcIlbcfix_DecoderFree(m_coder);
}

int IlbcDecoder::Decode(const uint8_t* payload, size_t length, int16_t* out, size_t capacity) {
    // Room for the longest packet, 1440 samples, is asked for even when the payload is short,
    // because the decoded length is not known yet.
    if (!m_coder || length == 0 || length > kMaxPayload || capacity < 2 * kMaxNarrowSamples)
        return -1;
    std::memcpy(m_payload, payload, length);
    int16_t speechType = 0;
    int count = WebRtcIlbcfix_Decode(m_coder, reinterpret_cast<const uint8_t*>(m_payload), length,
                                     m_narrow, &speechType);
    if (count <= 0 || static_cast<size_t>(count) > kMaxNarrowSamples) return -1;
    return static_cast<int>(
        m_upsampler.Process(m_narrow, static_cast<size_t>(count), out, capacity));
}

// To fill 640 samples from 30 ms frames, the first gives 480 and the second 160; the other 320 of
// the second are dropped, not kept for the next call.
int IlbcDecoder::Conceal(int16_t* out, size_t samples) {
    size_t written = 0;
    while (m_coder && written < samples) {
        // One frame at a time: 30 ms, or 20 ms after 20 ms packets.
        size_t made = WebRtcIlbcfix_DecodePlc(m_coder, m_narrow, 1);
        size_t wide = m_upsampler.Process(m_narrow, made, m_wide, sizeof(m_wide) / sizeof(int16_t));
        // Without this, a frame that gives nothing would loop forever.
        if (wide == 0) break;
        size_t taken = std::min(wide, samples - written);
        std::copy(m_wide, m_wide + taken, out + written);
        written += taken;
    }
    std::fill(out + written, out + samples, 0);
    return static_cast<int>(samples);
}

}  // namespace voe

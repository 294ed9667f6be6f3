/*
 * Expands each payload byte to an 8 kHz sample, upsamples the result and hands it to the
 * concealer, so that Conceal has a packet to repeat.
 */
#include "conference/VoiceEngine/G711Decoder.h"

#include "conference/VoiceEngine/VoeTypes.h"
#include "thirdparty/g711/g711.h"

namespace voe {

G711Decoder::G711Decoder(bool aLaw) : m_aLaw(aLaw), m_upsampler(8000, kEngineRateHz) {}

int G711Decoder::Decode(const uint8_t* payload, size_t length, int16_t* out, size_t capacity) {
    // Each byte gives two output samples, so 160 bytes need room for 320. The length limit also
    // keeps m_narrow within bounds.
    if (length == 0 || length > kMaxPacketSamples / 2 || capacity < 2 * length) return -1;
    if (m_aLaw)
        g711_alaw_decode(m_narrow, payload, static_cast<unsigned>(length));
    else
        g711_ulaw_decode(m_narrow, payload, static_cast<unsigned>(length));
    size_t count = m_upsampler.Process(m_narrow, length, out, capacity);
    m_concealer.Remember(out, count);
    return static_cast<int>(count);
}

}  // namespace voe

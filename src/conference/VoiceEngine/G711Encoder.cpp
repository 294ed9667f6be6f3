/*
 * Downsamples blocks into m_samples and encodes them once a packet is full; until then AddBlock
 * returns 0.
 */
#include "conference/VoiceEngine/G711Encoder.h"

#include "conference/VoiceEngine/VoeTypes.h"
#include "thirdparty/g711/g711.h"

namespace voe {

G711Encoder::G711Encoder(bool aLaw) : m_aLaw(aLaw), m_downsampler(kEngineRateHz, 8000) {}

int G711Encoder::AddBlock(const int16_t* block, uint8_t* payload, size_t capacity) {
    m_collected += m_downsampler.Process(block, kBlockSamples, m_samples + m_collected,
                                         kPacketSamples - m_collected);
    if (m_collected < kPacketSamples) return 0;
    // Emptied before the capacity check, so a packet that does not fit is dropped and the next
    // block starts a new one.
    m_collected = 0;
    if (capacity < kPacketSamples) return -1;
    if (m_aLaw)
        g711_alaw_encode(payload, m_samples, kPacketSamples);
    else
        g711_ulaw_encode(payload, m_samples, kPacketSamples);
    return static_cast<int>(kPacketSamples);
}

}  // namespace voe

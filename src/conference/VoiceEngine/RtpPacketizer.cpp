/*
 * Draws a stream's random starting values once, then writes big-endian headers that number its
 * packets in order.
 */
#include "conference/VoiceEngine/RtpPacketizer.h"

#include <random>

namespace voe {

RtpPacketizer::RtpPacketizer() {
    std::random_device random;
    m_ssrc = random();
    m_sequence = static_cast<uint16_t>(random());
    m_firstTimestamp = random();
}

void RtpPacketizer::WriteHeader(uint8_t* packet, int payloadType, bool marker, uint32_t timestamp) {
    // Version 2 sits in the top two bits; padding, extension and CSRC count stay zero.
    packet[0] = 0x80;
    packet[1] = static_cast<uint8_t>((marker ? 0x80 : 0) | (payloadType & 0x7F));
    packet[2] = static_cast<uint8_t>(m_sequence >> 8);
    packet[3] = static_cast<uint8_t>(m_sequence);
    for (int i = 0; i < 4; ++i) {
        packet[4 + i] = static_cast<uint8_t>(timestamp >> (24 - 8 * i));
        packet[8 + i] = static_cast<uint8_t>(m_ssrc >> (24 - 8 * i));
    }
    // The 16-bit counter wraps from 65535 to 0, as RTP expects.
    ++m_sequence;
}

}  // namespace voe

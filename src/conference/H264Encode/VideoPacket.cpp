/*
 * Fills the payload of one packet, either replacing it whole or appending to it.
 */
#include "conference/H264Encode/VideoPacket.h"

#include <cstring>

void VideoPacket::SetPayloadPtr(const unsigned char* data, uint32_t length) {
    if (length > kMaxPayload || (length > 0 && !data)) return;
    if (length > 0) std::memcpy(m_payload, data, length);
    m_payloadLength = length;
}

void VideoPacket::AddData(const unsigned char* data, uint32_t length) {
    // Subtracting cannot wrap, since the stored length never exceeds kMaxPayload: with 1,990 bytes
    // held, 10 more fit and 11 are ignored.
    if (!data || length == 0 || length > kMaxPayload - m_payloadLength) return;
    std::memcpy(m_payload + m_payloadLength, data, length);
    m_payloadLength += length;
}

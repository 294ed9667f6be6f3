/*
 * Reads the fields of an RTP packet in place. The constructor works out the header and payload
 * lengths once, and the getters ask Holds before touching a byte, so short packets give zeros.
 */
#include "conference/H264Decode/VcSimpleRtpHeader.h"

#include <cstring>

#include "conference/rtppac/RTPHeader.h"

// Each initializer uses the ones before it, so the declaration order of these members must stay. A
// 100-byte packet with a 12-byte header has 88 payload bytes; a 20-byte header in a 16-byte packet
// gives 0.
VcSimpleRtpHeader::VcSimpleRtpHeader(const unsigned char* buffer, int length)
    : m_buffer(length > 0 ? buffer : nullptr),
      m_length(buffer && length > 0 ? length : 0),
      m_headerLength(m_buffer ? RTPHeader::HeaderSizeOf(m_buffer, m_length) : 0),
      m_payloadLength(m_buffer && m_headerLength <= m_length ? m_length - m_headerLength : 0) {}

const unsigned char* VcSimpleRtpHeader::get_payload() const {
    return m_payloadLength > 0 ? m_buffer + m_headerLength : nullptr;
}

unsigned VcSimpleRtpHeader::get_version() const { return Holds(0, 1) ? m_buffer[0] >> 6 : 0; }

bool VcSimpleRtpHeader::get_padding() const { return Holds(0, 1) && (m_buffer[0] & 0x20); }

bool VcSimpleRtpHeader::get_extension() const { return Holds(0, 1) && (m_buffer[0] & 0x10); }

unsigned VcSimpleRtpHeader::get_csrc_count() const { return Holds(0, 1) ? m_buffer[0] & 0x0F : 0; }

bool VcSimpleRtpHeader::get_marker() const { return Holds(1, 1) && (m_buffer[1] & 0x80); }

unsigned VcSimpleRtpHeader::get_payload_type() const {
    return Holds(1, 1) ? m_buffer[1] & 0x7F : 0;
}

uint16_t VcSimpleRtpHeader::get_sequence_number() const {
    uint16_t stored = 0;
    // Copied rather than read through a cast pointer, since the buffer may have any alignment.
    if (Holds(2, 2)) std::memcpy(&stored, m_buffer + 2, 2);
    return stored;
}

uint32_t VcSimpleRtpHeader::get_timestamp() const {
    uint32_t stored = 0;
    if (Holds(4, 4)) std::memcpy(&stored, m_buffer + 4, 4);
    return stored;
}

uint32_t VcSimpleRtpHeader::get_ssrc() const {
    uint32_t stored = 0;
    if (Holds(8, 4)) std::memcpy(&stored, m_buffer + 8, 4);
    return stored;
}

bool VcSimpleRtpHeader::validate() const {
    // A null buffer fails here too, because its version reads as 0.
    if (get_version() != 2 || m_length < RTPHeader::FIXED_HEADER_SIZE || m_headerLength > m_length)
        return false;
    if (!get_padding()) return true;
    // The last byte of a padded packet counts the padding, itself included. It is only checked
    // here; get_payload_length still includes the padding.
    const int padding = m_buffer[m_length - 1];
    return padding > 0 && padding <= m_payloadLength;
}

unsigned short endian_convert_us(unsigned short value) { return RTPHeader::SwapInt16(value); }

unsigned int endian_convert_ui(unsigned int value) { return RTPHeader::SwapInt32(value); }

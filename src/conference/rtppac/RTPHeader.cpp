/*
 * Reads and writes RTP header fields in place in a borrowed buffer. The constructor settles the
 * packet size, then derives the payload size from the header length the bytes declare at that
 * moment. Field accessors ask Holds before touching the buffer, directly or through PutBig and
 * GetBig; a null buffer has packet size 0, so it is never dereferenced. The header length and
 * payload pointer are worked out afresh from the current bytes, while the payload size stays as
 * constructed.
 */
#include "conference/rtppac/RTPHeader.h"

namespace {
const unsigned char kVersionBits = 0xC0;
const unsigned char kPaddingBit = 0x20;
const unsigned char kExtensionBit = 0x10;
const unsigned char kCsrcCountBits = 0x0F;
const unsigned char kMarkerBit = 0x80;
const int kExtensionHeadSize = 4;
}  // namespace

RTPHeader::RTPHeader(unsigned char* buffer, int size)
    : m_buffer(buffer), m_payloadSize(0), m_packetSize(buffer && size > 0 ? size : 0) {
    // Needs m_buffer and m_packetSize already set, since get_header_size reads both.
    int headerSize = get_header_size();
    if (m_buffer && headerSize <= m_packetSize) m_payloadSize = m_packetSize - headerSize;
}

RTPHeader::~RTPHeader() {}

int RTPHeader::HeaderSizeOf(const unsigned char* bytes, int size) {
    // With no byte to read, the answer of 12 exceeds the size, which callers take as a header that
    // does not fit.
    if (!bytes || size < 1) return FIXED_HEADER_SIZE;
    int length = FIXED_HEADER_SIZE + 4 * (bytes[0] & kCsrcCountBits);
    if (!(bytes[0] & kExtensionBit)) return length;
    // The extension's length word sits at offset 2 of its 4-byte head.
    if (length + kExtensionHeadSize > size) return length + kExtensionHeadSize;
    // For a first byte of 0x92 (extension bit, two CSRCs) the length so far is 12 + 8 = 20; a
    // length word of 3 at offsets 22 and 23 gives 20 + 4 + 12 = 36.
    int words = (bytes[length + 2] << 8) | bytes[length + 3];
    return length + kExtensionHeadSize + 4 * words;
}

unsigned RTPHeader::get_version() const { return Holds(0, 1) ? m_buffer[0] >> 6 : 0; }

void RTPHeader::set_version(unsigned version) {
    if (!Holds(0, 1)) return;
    m_buffer[0] = static_cast<unsigned char>((m_buffer[0] & ~kVersionBits) | ((version & 3) << 6));
}

bool RTPHeader::get_pad_flag() const { return Holds(0, 1) && (m_buffer[0] & kPaddingBit); }

bool RTPHeader::get_extension_flag() const { return Holds(0, 1) && (m_buffer[0] & kExtensionBit); }

// Flipping this bit changes what get_header_size and get_payload_ptr answer, but not the stored
// payload size.
void RTPHeader::set_extension_flag(bool on) {
    if (!Holds(0, 1)) return;
    m_buffer[0] =
        static_cast<unsigned char>(on ? m_buffer[0] | kExtensionBit : m_buffer[0] & ~kExtensionBit);
}

unsigned RTPHeader::get_contrib_src_count() const {
    return Holds(0, 1) ? m_buffer[0] & kCsrcCountBits : 0;
}

void RTPHeader::set_marker_flag(bool on) {
    if (!Holds(1, 1)) return;
    m_buffer[1] =
        static_cast<unsigned char>(on ? m_buffer[1] | kMarkerBit : m_buffer[1] & ~kMarkerBit);
}

void RTPHeader::set_payload_type(unsigned payloadType) {
    if (!Holds(1, 1)) return;
    m_buffer[1] = static_cast<unsigned char>((m_buffer[1] & kMarkerBit) | (payloadType & 0x7F));
}

void RTPHeader::set_sequence_number(unsigned short sequence) { PutBig(2, sequence, 2); }

void RTPHeader::set_timestamp(unsigned timestamp) { PutBig(4, timestamp, 4); }

unsigned RTPHeader::get_sync_source() const { return GetBig(8, 4); }

void RTPHeader::set_sync_source(unsigned ssrc) { PutBig(8, ssrc, 4); }

int RTPHeader::get_header_size() const {
    return m_buffer ? HeaderSizeOf(m_buffer, m_packetSize) : 0;
}

unsigned char* RTPHeader::get_payload_ptr() const {
    if (!m_buffer) return nullptr;
    // A header that does not fit leaves an empty payload at the end of the bytes.
    int headerSize = get_header_size();
    return m_buffer + (headerSize <= m_packetSize ? headerSize : m_packetSize);
}

bool RTPHeader::validate() const {
    if (!m_buffer || get_version() != 2) return false;
    if (get_header_size() > m_packetSize) return false;
    if (!get_pad_flag()) return true;
    // The last byte counts the padding, itself included, so it can neither be 0 nor reach
    // into the header.
    if (m_payloadSize < 1) return false;
    // The payload holds at least one byte here, so this index lies inside the buffer and behind
    // the header.
    int padding = m_buffer[m_packetSize - 1];
    return padding != 0 && padding <= m_payloadSize;
}

unsigned short RTPHeader::SwapInt16(unsigned short value) {
    return static_cast<unsigned short>((value >> 8) | (value << 8));
}

unsigned RTPHeader::SwapInt32(unsigned value) {
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

void RTPHeader::PutBig(int offset, unsigned value, int length) {
    if (!Holds(offset, length)) return;
    // Fills from the last byte backwards, taking the low byte each time: 0x1234 at offset 2 puts
    // 0x34 at 3, then 0x12 at 2.
    for (int i = length - 1; i >= 0; --i, value >>= 8) {
        m_buffer[offset + i] = static_cast<unsigned char>(value);
    }
}

unsigned RTPHeader::GetBig(int offset, int length) const {
    if (!Holds(offset, length)) return 0;
    unsigned value = 0;
    for (int i = 0; i < length; ++i) value = (value << 8) | m_buffer[offset + i];
    return value;
}

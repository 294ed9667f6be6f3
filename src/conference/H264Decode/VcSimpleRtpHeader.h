#ifndef VC_SIMPLE_RTP_HEADER_H
#define VC_SIMPLE_RTP_HEADER_H

#include <cstdint>

// A read-only view of one received RTP packet in bytes it does not own. The multi-byte fields
// come as they are stored, in network order; endian_convert_us and endian_convert_ui turn them
// into host order. The header length is RTPHeader's (RFC 3550, the extension's length word
// included), so the audio and video readers agree. No byte at or past the length is read: a
// field beyond it reads 0, and a packet whose header does not fit has payload length 0, as has
// a null buffer. No state beyond the two lengths; one thread at a time, like the bytes.
class VcSimpleRtpHeader {
public:
    VcSimpleRtpHeader(const unsigned char* buffer, int length);

    const unsigned char* get_buffer() const { return m_buffer; }
    int get_packet_length() const { return m_length; }
    int get_header_length() const { return m_headerLength; }
    int get_payload_length() const { return m_payloadLength; }
    // Behind the header; null when there is no payload.
    const unsigned char* get_payload() const;

    unsigned get_version() const;
    bool get_padding() const;
    bool get_extension() const;
    unsigned get_csrc_count() const;
    bool get_marker() const;
    unsigned get_payload_type() const;
    uint16_t get_sequence_number() const;  // network order
    uint32_t get_timestamp() const;        // network order
    uint32_t get_ssrc() const;             // network order

    // Version 2, the header within the length and, with the padding bit, a padding count that
    // is non-zero and no larger than the payload.
    bool validate() const;

private:
    bool Holds(int offset, int size) const { return m_buffer && offset + size <= m_length; }

    const unsigned char* m_buffer;  // not owned
    int m_length;
    int m_headerLength;
    int m_payloadLength;
};

// Byte swaps of 16 and 32 bits, from the network order the view gives to host order.
extern "C" unsigned short endian_convert_us(unsigned short value);
extern "C" unsigned int endian_convert_ui(unsigned int value);

#endif

#ifndef RTP_HEADER_H
#define RTP_HEADER_H

// A view of the fixed header of an RTP version 2 packet in a byte buffer it does not own.
// Multi-byte fields are big-endian on the wire and host order at this interface.
//
// The view never touches a byte at or past the size it was given: a setter whose field lies
// beyond it does nothing and a getter reads 0, so a short or empty buffer is harmless. The
// payload size is fixed at construction and is 0 when the header the bytes declare (CSRC list
// and extension included) does not fit. No state of its own beyond the two sizes: use it from
// one thread at a time, like the buffer under it.
class RTPHeader {
public:
    enum { FIXED_HEADER_SIZE = 12 };

    // A null buffer gives a view of packet size and payload size 0; so does a negative size.
    RTPHeader(unsigned char* buffer, int size);
    ~RTPHeader();

    unsigned get_version() const;
    // Keeps the padding, extension and CSRC bits.
    void set_version(unsigned version);
    bool get_pad_flag() const;
    bool get_extension_flag() const;
    void set_extension_flag(bool on);
    unsigned get_contrib_src_count() const;
    void set_marker_flag(bool on);
    // Keeps the marker bit; callers pass values below 128.
    void set_payload_type(unsigned payloadType);
    void set_sequence_number(unsigned short sequence);
    void set_timestamp(unsigned timestamp);
    unsigned get_sync_source() const;
    void set_sync_source(unsigned ssrc);

    // From the current bytes, by HeaderSizeOf; 0 without a buffer.
    int get_header_size() const;
    // Behind the header; the end of the bytes when the header does not fit.
    unsigned char* get_payload_ptr() const;
    int get_payload_size() const { return m_payloadSize; }
    int get_packet_size() const { return m_packetSize; }
    unsigned char* get_buffer() const { return m_buffer; }

    // Version 2, the declared header within the size and, with the padding bit, a padding
    // count that is non-zero and no larger than the payload.
    bool validate() const;

    // The header length the first `size` bytes of a packet declare, extension included (RFC
    // 3550: 12, 4 per CSRC and, with the extension bit, 4 + 4 x the extension's length word).
    // Every reader of RTP header lengths asks here, so that the audio and video paths agree.
    // Reads no byte at or past `size`; a result above `size` means the header does not fit.
    static int HeaderSizeOf(const unsigned char* bytes, int size);

    static unsigned short SwapInt16(unsigned short value);
    static unsigned SwapInt32(unsigned value);

private:
    bool Holds(int offset, int length) const { return offset + length <= m_packetSize; }
    void PutBig(int offset, unsigned value, int length);
    unsigned GetBig(int offset, int length) const;

    unsigned char* m_buffer;  // not owned
    int m_payloadSize;
    int m_packetSize;
};

#endif

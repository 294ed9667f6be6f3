#ifndef RTP_PACKET_H
#define RTP_PACKET_H

#include "conference/rtppac/RTPHeader.h"

// An RTP packet that owns its bytes, read and written through its header view. A size below
// the fixed header, or a buffer that cannot be allocated, gives the empty packet: null buffer,
// sizes 0, on which every accessor is harmless. Not copyable. One thread at a time.
class RTPPacket {
public:
    // Zero-filled bytes to be written.
    explicit RTPPacket(int size);
    // A copy of received bytes; the sender's buffer stays untouched.
    RTPPacket(const unsigned char* data, int size);
    ~RTPPacket();

    RTPPacket(const RTPPacket&) = delete;
    RTPPacket& operator=(const RTPPacket&) = delete;

    RTPHeader header;  // views the bytes this packet owns
};

#endif

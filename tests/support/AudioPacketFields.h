#ifndef AUDIO_PACKET_FIELDS_H
#define AUDIO_PACKET_FIELDS_H

#include <string>

#include "conference/rtppac/RTPPacket.h"
#include "support/HexText.h"

// Reads an audio RTP packet's fields straight from its bytes, independently of the header view
// that wrote them: the fixed header, then the length and level word at bytes 12-15.
struct AudioPacketFields {
    explicit AudioPacketFields(const RTPPacket& packet) : bytes(packet.header.get_buffer()) {}

    unsigned Big(int offset, int length) const {
        unsigned value = 0;
        for (int i = 0; i < length; ++i) value = (value << 8) | bytes[offset + i];
        return value;
    }
    unsigned Version() const { return bytes[0] >> 6; }
    bool Marker() const { return (bytes[1] & 0x80) != 0; }
    unsigned PayloadType() const { return bytes[1] & 0x7F; }
    unsigned Sequence() const { return Big(2, 2); }
    unsigned Timestamp() const { return Big(4, 4); }
    unsigned Ssrc() const { return Big(8, 4); }
    unsigned Length() const { return Big(12, 2); }
    unsigned Level() const { return Big(14, 2); }
    std::string Hex(int offset, int length) const { return ToHex(bytes + offset, length); }

    const unsigned char* bytes;
};

#endif

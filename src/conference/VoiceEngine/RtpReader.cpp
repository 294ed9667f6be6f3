/*
 * Checks a packet's structure before filling the view, so a refused packet leaves the view as it
 * was.
 */
#include "conference/VoiceEngine/RtpReader.h"

#include "conference/rtppac/RTPHeader.h"

namespace voe {

bool RtpReader::Parse(const uint8_t* packet, size_t length, RtpView& view) {
    // A packet of just the fixed header has no payload and is refused; the upper bound also lets
    // the length fit an int.
    if (!packet || length <= RTPHeader::FIXED_HEADER_SIZE || length > kMaxPacketBytes) return false;
    if ((packet[0] >> 6) != 2) return false;
    int size = static_cast<int>(length);
    int header = RTPHeader::HeaderSizeOf(packet, size);
    if (header <= 0 || header >= size) return false;
    size_t payloadLength = length - header;
    // The last padding byte counts itself, so zero is invalid. With 20 bytes after the header, a
    // count of 4 leaves 16 of payload, while 20 would leave none and is refused.
    if (packet[0] & 0x20) {
        size_t padding = packet[length - 1];
        if (padding == 0 || padding >= payloadLength) return false;
        payloadLength -= padding;
    }
    view.payloadType = packet[1] & 0x7F;
    view.marker = (packet[1] & 0x80) != 0;
    view.sequence = static_cast<uint16_t>((packet[2] << 8) | packet[3]);
    view.timestamp = (uint32_t(packet[4]) << 24) | (uint32_t(packet[5]) << 16) |
                     (uint32_t(packet[6]) << 8) | packet[7];
    view.ssrc = (uint32_t(packet[8]) << 24) | (uint32_t(packet[9]) << 16) |
                (uint32_t(packet[10]) << 8) | packet[11];
    view.payload = packet + header;
    view.payloadLength = payloadLength;
    return true;
}

}  // namespace voe

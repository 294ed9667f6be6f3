#ifndef RTP_VIDEO_PACKETS_H
#define RTP_VIDEO_PACKETS_H

#include <cstdint>
#include <vector>

// Hand-made video RTP packets (version 2, PT 98) for the receive-side tests.
namespace rtpvideo {

inline std::vector<uint8_t> Packet(uint16_t sequence, uint32_t timestamp,
                                   const std::vector<uint8_t>& payload, bool marker = false) {
    std::vector<uint8_t> bytes = {0x80,
                                  static_cast<uint8_t>((marker ? 0x80 : 0) | 98),
                                  static_cast<uint8_t>(sequence >> 8),
                                  static_cast<uint8_t>(sequence),
                                  static_cast<uint8_t>(timestamp >> 24),
                                  static_cast<uint8_t>(timestamp >> 16),
                                  static_cast<uint8_t>(timestamp >> 8),
                                  static_cast<uint8_t>(timestamp),
                                  0, 0, 0, 100};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// A single unit or an FU-A payload of the given header bytes followed by `length` bytes.
inline std::vector<uint8_t> Payload(std::vector<uint8_t> headers, int length, uint8_t seed) {
    for (int i = 0; i < length; ++i) headers.push_back(static_cast<uint8_t>(seed + i));
    return headers;
}

}  // namespace rtpvideo

#endif

#ifndef SPEEX_WIRE_H
#define SPEEX_WIRE_H

#include <cmath>
#include <cstdint>
#include <vector>

// Fixtures of the speex tests: big-endian L16 payloads of a tone, and header fields.
namespace speexwire {

// `count` samples of a 440 Hz tone at 16 kHz, big-endian, starting at sample `from`.
inline std::vector<unsigned char> TonePayload(size_t from, size_t count, double amplitude = 8000) {
    std::vector<unsigned char> payload(2 * count);
    for (size_t i = 0; i < count; ++i) {
        int16_t s =
            static_cast<int16_t>(amplitude * std::sin(2 * M_PI * 440.0 * (from + i) / 16000));
        payload[2 * i] = static_cast<unsigned char>(static_cast<uint16_t>(s) >> 8);
        payload[2 * i + 1] = static_cast<unsigned char>(s);
    }
    return payload;
}

inline unsigned Sequence(const unsigned char* p) { return (p[2] << 8) | p[3]; }
inline unsigned Timestamp(const unsigned char* p) {
    return (unsigned(p[4]) << 24) | (p[5] << 16) | (p[6] << 8) | p[7];
}

}  // namespace speexwire

#endif

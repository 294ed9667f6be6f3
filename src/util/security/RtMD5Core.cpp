/*
 * Computes MD5 incrementally over a bit count, a four-word state and a one-block buffer. Start()
 * must come first; Add() then feeds whole blocks to Transform() and keeps any remainder in the
 * buffer for the next call. Finish() pads by calling Add() itself and writes out the state, so
 * further data needs a new Start().
 */
#include "util/security/RtMD5Core.h"

#include <cstring>

namespace {

// Per-step shift amounts, four per round.
const unsigned kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The sine-derived constants of RFC 1321, one per step.
const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// The shifts in kShift run from 4 to 23; an n of 0 would shift by 32, which is undefined for a
// 32-bit value.
inline uint32_t RotateLeft(uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters.
inline uint32_t LoadLittleEndian(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline void StoreLittleEndian(uint32_t v, unsigned char* p) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

}  // namespace

void CRtMD5Core::Start() {
    m_count[0] = m_count[1] = 0;
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
}

void CRtMD5Core::Add(const unsigned char* input, size_t length) {
    // The fill level is derived from the bit count rather than stored: after 70 bytes the count is
    // 560, 560 >> 3 is 70, and 70 & 63 leaves 6 bytes waiting.
    size_t used = (m_count[0] >> 3) & (BLOCK_SIZE - 1);
    // The 64-bit sum carries from the low word into the high one.
    uint64_t bits = (uint64_t(m_count[1]) << 32 | m_count[0]) + (uint64_t(length) << 3);
    m_count[0] = static_cast<uint32_t>(bits);
    m_count[1] = static_cast<uint32_t>(bits >> 32);

    if (used) {
        size_t room = BLOCK_SIZE - used;
        // Input that exactly fills the room goes on to Transform(), so a full block never stays in
        // the buffer.
        if (length < room) {
            memcpy(m_buffer + used, input, length);
            return;
        }
        memcpy(m_buffer + used, input, room);
        Transform(m_buffer);
        input += room;
        length -= room;
    }
    // Whole blocks are hashed directly from the input, without passing through the buffer.
    for (; length >= BLOCK_SIZE; input += BLOCK_SIZE, length -= BLOCK_SIZE) {
        Transform(input);
    }
    if (length) {
        memcpy(m_buffer, input, length);
    }
}

void CRtMD5Core::Finish(unsigned char digest[DIGEST_SIZE]) {
    // The count is saved before padding, because the Add() calls below also count the bytes they
    // add.
    unsigned char bitCount[8];
    StoreLittleEndian(m_count[0], bitCount);
    StoreLittleEndian(m_count[1], bitCount + 4);

    // One 0x80 byte, then zeros up to 56 bytes modulo 64, then the 64-bit bit count.
    static const unsigned char kPadding[BLOCK_SIZE] = {0x80};
    size_t used = (m_count[0] >> 3) & (BLOCK_SIZE - 1);
    // With 3 bytes waiting, 53 of padding and 8 of count complete one block. With 60 waiting the
    // count no longer fits, so 60 of padding run into a second block: 60 + 60 + 8 = 128.
    size_t padLength = used < 56 ? 56 - used : 120 - used;
    Add(kPadding, padLength);
    Add(bitCount, sizeof(bitCount));

    for (int i = 0; i < 4; ++i) {
        StoreLittleEndian(m_state[i], digest + 4 * i);
    }
}

void CRtMD5Core::Transform(const unsigned char block[BLOCK_SIZE]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        x[i] = LoadLittleEndian(block + 4 * i);
    }

    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (unsigned step = 0; step < 64; ++step) {
        unsigned round = step / 16;
        uint32_t f;
        unsigned word;
        switch (round) {
            case 0:
                f = (b & c) | (~b & d);
                word = step;
                break;
            case 1:
                f = (b & d) | (c & ~d);
                // Each round reads all 16 words in its own order; here steps 16, 17 and 18 take
                // words 1, 6 and 11.
                word = (5 * step + 1) % 16;
                break;
            case 2:
                f = b ^ c ^ d;
                word = (3 * step + 5) % 16;
                break;
            default:
                f = c ^ (b | ~d);
                word = (7 * step) % 16;
                break;
        }
        // The sum uses the old a, so it is computed before the four variables change places.
        uint32_t rotated = RotateLeft(a + f + kSine[step] + x[word], kShift[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    // Adding to the previous state, instead of replacing it, chains each block to those before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

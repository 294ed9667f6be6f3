/*
 * Converts bytes to Base64 text and back, working in groups of 24 bits: three bytes on one side,
 * four characters on the other. The encoder pads its last group with "=", while the decoder needs
 * no padding and stops at the first character outside the alphabet.
 */
#include "util/h/RtBase64.h"

#include <cstdint>

#include "util/h/RtDebug.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // Covers "=" and the terminating zero as well, which is how the decoding loop ends.
    return -1;
}

}  // namespace

void RtBase64Encode(const char* bytes, unsigned int count, CRtString* out) {
    RT_ASSERTE_RETURN_VOID(out);
    out->clear();
    RT_ASSERTE_RETURN_VOID(bytes || count == 0);
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters. Widening first keeps
    // the sum from wrapping.
    out->reserve((size_t(count) + 2) / 3 * 4);
    for (unsigned int at = 0; at < count; at += 3) {
        unsigned int left = count - at;
        // Missing bytes stay zero in the group: "M" is 0x4D0000, giving sextets 19 and 16 and the
        // text "TQ==".
        uint32_t group = uint32_t(in[at]) << 16;
        if (left > 1) group |= uint32_t(in[at + 1]) << 8;
        if (left > 2) group |= in[at + 2];
        out->push_back(kAlphabet[group >> 18 & 0x3f]);
        out->push_back(kAlphabet[group >> 12 & 0x3f]);
        out->push_back(left > 1 ? kAlphabet[group >> 6 & 0x3f] : '=');
        out->push_back(left > 2 ? kAlphabet[group & 0x3f] : '=');
    }
}

void RtBase64Decode(const char* text, CRtString* out) {
    RT_ASSERTE_RETURN_VOID(out);
    out->clear();
    if (!text) return;
    while (*text == ' ' || *text == '\t') ++text;

    uint32_t group = 0;
    int held = 0;
    for (int sextet; (sextet = SextetOf(*text)) >= 0; ++text) {
        group = group << 6 | uint32_t(sextet);
        if (++held == 4) {
            // The casts keep just the low eight bits, so each shift brings one byte into place.
            out->push_back(static_cast<char>(group >> 16));
            out->push_back(static_cast<char>(group >> 8));
            out->push_back(static_cast<char>(group));
            group = 0;
            held = 0;
        }
    }
    // Two leftover characters carry one byte, three carry two; one carries none.
    if (held == 2) {
        // Two sextets hold 12 bits, the last 4 of them filler: "TQ" gives 0x4D0, and the shift
        // leaves 0x4D, "M".
        out->push_back(static_cast<char>(group >> 4));
    } else if (held == 3) {
        // Three sextets hold 18 bits with 2 of filler, so "TWE" gives "Ma".
        out->push_back(static_cast<char>(group >> 10));
        out->push_back(static_cast<char>(group >> 2));
    }
}

/*
 * Codes and decodes G.711 with one table lookup per sample, in a single pass from the first
 * element to the last.
 */
#include "thirdparty/g711/g711.h"

#include "thirdparty/g711/g711_tables.h"

namespace {

// The mask folds negatives into the upper half: -1 gives 16383 and -32768 gives 8192, while 4 to 7
// share index 1.
inline unsigned Index(short sample) { return static_cast<unsigned>(sample >> 2) & 0x3FFF; }

}  // namespace

void g711_ulaw_encode(unsigned char* out, const short* pcm, unsigned int samples) {
    for (unsigned int i = 0; i < samples; ++i) out[i] = linear2ulaw_tab[Index(pcm[i])];
}

void g711_alaw_encode(unsigned char* out, const short* pcm, unsigned int samples) {
    for (unsigned int i = 0; i < samples; ++i) out[i] = linear2alaw_tab[Index(pcm[i])];
}

void g711_ulaw_decode(short* out, const unsigned char* codes, unsigned int bytes) {
    for (unsigned int i = 0; i < bytes; ++i) out[i] = ulaw2linear_tab[codes[i]];
}

void g711_alaw_decode(short* out, const unsigned char* codes, unsigned int bytes) {
    for (unsigned int i = 0; i < bytes; ++i) out[i] = alaw2linear_tab[codes[i]];
}

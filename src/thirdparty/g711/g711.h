#ifndef G711_H
#define G711_H

// G.711 companding between 16-bit linear PCM and one code byte per sample, by table lookup.
// The functions keep no state, so any number of threads may call them at once. The caller
// owns both buffers: `out` holds `samples` bytes or `bytes` samples; a count of 0 writes
// nothing. Only the top 14 bits of a sample count.

#ifdef __cplusplus
extern "C" {
#endif

void g711_ulaw_encode(unsigned char* out, const short* pcm, unsigned int samples);
void g711_alaw_encode(unsigned char* out, const short* pcm, unsigned int samples);
void g711_ulaw_decode(short* out, const unsigned char* codes, unsigned int bytes);
void g711_alaw_decode(short* out, const unsigned char* codes, unsigned int bytes);

#ifdef __cplusplus
}
#endif

#endif

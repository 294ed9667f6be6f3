#ifndef RT_MD5_H
#define RT_MD5_H

#include <cstdint>

// MD5 (RFC 1321) whose context also keeps the finished digest. These functions have C++
// linkage on purpose: libcrypto exports a C symbol MD5, and ours must never interpose on it.

struct RtMD5Context {
    uint32_t count[2];  // bit count, low word first
    uint32_t state[4];
    unsigned char buffer[64];
    unsigned char digest[16];  // valid after RtMD5Final
};

void RtMD5Init(RtMD5Context* context);
// A negative count adds nothing.
void RtMD5Update(RtMD5Context* context, char* bytes, int count);
void RtMD5Final(RtMD5Context* context);

// One-shot digest into output, or, when output is NULL, into one process-wide buffer that
// only one thread at a time may use. Returns the buffer written.
unsigned char* RtMD5(const char* bytes, unsigned long count, unsigned char* output);

#endif

#ifndef MD5_DIGEST_H
#define MD5_DIGEST_H

#include <cstdint>

// MD5 (RFC 1321) writing the digest into the caller's buffer. C++ linkage on purpose:
// libcrypto exports a C symbol MD5, and ours must never interpose on it.

struct MD5Context {
    uint32_t state[4];
    uint32_t count[2];  // bit count, low word first
    unsigned char buffer[64];
};

void MD5Init(MD5Context* context);
void MD5Update(MD5Context* context, const char* bytes, unsigned count);
// Writes the 16-byte digest and clears the context.
void MD5Final(unsigned char digest[16], MD5Context* context);

// One-shot digest of count bytes; a negative count is taken as none.
void MD5(const char* bytes, int count, unsigned char digest[16]);

#endif

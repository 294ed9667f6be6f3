#ifndef RT_DIGEST_H
#define RT_DIGEST_H

#include <cstddef>

// SHA digests and HMACs by type number. Stateless; any thread may call them.
enum RtDigestType {
    RT_DIGEST_SHA1 = 1,    // 20-byte result
    RT_DIGEST_SHA256 = 2,  // 32 bytes
    RT_DIGEST_SHA512 = 3,  // 64 bytes
};

// Writes the HMAC of data under key into digest (room for the type's size) and its size into
// *digestLength when that is not NULL. Returns digest, or NULL for an unknown type or a NULL
// digest, key or data (a NULL key or data is allowed with length 0).
unsigned char* RtHmac(int type, const void* key, int keyLength, const unsigned char* data,
                      size_t dataLength, unsigned char* digest, unsigned int* digestLength);

// Writes the SHA digest of data into digest. Returns digest, or NULL as RtHmac does.
unsigned char* RtSha(int type, const unsigned char* data, size_t length, unsigned char* digest);

#endif

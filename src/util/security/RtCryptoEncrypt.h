#ifndef RT_CRYPTO_ENCRYPT_H
#define RT_CRYPTO_ENCRYPT_H

#include "util/h/RtDefines.h"

// AES over a buffer with the shared initialisation vector (RtAesIv.h), for data exchanged
// with existing peers and services only: the fixed vector makes equal inputs give equal
// outputs, and neither mode authenticates. Stateless; any thread may call it.
//
// Stream mode (stream true): AES-OFB with 128-bit feedback over exactly the input; both
// directions are the same operation and outLength becomes inLength.
// Block mode: AES-CBC over a 4-byte little-endian signed length, the data and zero bytes up to
// the next multiple of 16. The output needs room for that padded size when encrypting and for
// inLength bytes when decrypting.
//
// The key is 16, 24 or 32 bytes. Returns RT_OK; RT_ERROR_NULL_POINTER when in, key or out is NULL;
// RT_ERROR_INVALID_ARG for a negative input length or a key length AES does not take;
// RT_ERROR_FAILURE when a block decryption is refused (bad size or length field), in which case out
// is untouched and outLength is 0.
RtResult RtCryptoEncrypt(const unsigned char* in, int inLength, const unsigned char* key,
                         int keyLength, bool encrypt, unsigned char* out, int& outLength,
                         bool stream);

#endif

/*
 * Runs AES two ways so that a test can compare the bytes: straight through libcrypto's EVP calls,
 * and through RtCryptoEncrypt with strings for buffers. The two share no state.
 */
#ifndef AES_REFERENCE_H
#define AES_REFERENCE_H

#include <openssl/evp.h>

#include <string>

#include "util/security/RtCryptoEncrypt.h"

// Raw AES straight from libcrypto, no padding: the reference the wrapper is checked against.
inline std::string ReferenceAes(const EVP_CIPHER* cipher, const std::string& key,
                                const std::string& iv, const std::string& in, bool encrypt) {
    // One spare block, because EVP may write up to a block more than it was given; the last resize
    // cuts it back.
    std::string out(in.size() + 16, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0, tail = 0;
    EVP_CipherInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                      reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0);
    // Has to come before the final call. With padding off, a block mode needs input of whole
    // blocks.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(&out[0]), &n,
                     reinterpret_cast<const unsigned char*>(in.data()), int(in.size()));
    EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(&out[n]), &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(n + tail);
    return out;
}

struct CryptResult {
    RtResult rv;
    std::string out;
};

// The wrapper over strings; the output buffer is pre-filled with 0xEE so that untouched
// bytes are visible.
inline CryptResult Crypt(const std::string& in, const std::string& key, bool encrypt, bool stream) {
    std::string out(in.size() + 32, '\xEE');
    int outLength = -1;
    RtResult rv =
        RtCryptoEncrypt(reinterpret_cast<const unsigned char*>(in.data()), int(in.size()),
                        reinterpret_cast<const unsigned char*>(key.data()), int(key.size()),
                        encrypt, reinterpret_cast<unsigned char*>(&out[0]), outLength, stream);
    if (rv == RT_OK) {
        out.resize(outLength);
    } else {
        // A refusal has to report length 0 and leave all in.size() + 32 bytes at 0xEE.
        EXPECT_EQ(0, outLength);
        EXPECT_EQ(std::string(in.size() + 32, '\xEE'), out) << "output touched on refusal";
        out.clear();
    }
    return {rv, out};
}

#endif

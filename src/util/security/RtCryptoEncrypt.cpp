/*
 * Encrypts or decrypts a buffer with AES through libcrypto. The public function checks its
 * arguments, picks the cipher from key length and mode, and then either runs the stream cipher
 * straight from input to output or goes through the block helpers. Those add or strip a length
 * field and padding in a temporary buffer that is wiped when it goes out of scope. All paths end
 * in RunCipher, which takes the vector from RtAesIv().
 */
#include "util/security/RtCryptoEncrypt.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "util/h/RtDebug.h"
#include "util/security/RtAesIv.h"

namespace {

enum { AES_BLOCK = 16, LENGTH_FIELD = 4 };

// The key length is in bytes, so 16 selects AES-128. A null result is how the caller learns that
// the length is unsupported.
const EVP_CIPHER* AesCipher(int keyLength, bool stream) {
    switch (keyLength) {
        case 16:
            return stream ? EVP_aes_128_ofb() : EVP_aes_128_cbc();
        case 24:
            return stream ? EVP_aes_192_ofb() : EVP_aes_192_cbc();
        case 32:
            return stream ? EVP_aes_256_ofb() : EVP_aes_256_cbc();
        default:
            return nullptr;
    }
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Runs the cipher without padding over length bytes; CBC callers pass whole blocks.
bool RunCipher(const EVP_CIPHER* cipher, const unsigned char* key, bool encrypt,
               const unsigned char* in, int length, unsigned char* out) {
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    // The chain stops at the first call that fails, and the unique_ptr frees the context either
    // way. With padding off, libcrypto adds no bytes of its own, so the output must be exactly as
    // long as the input.
    return ctx && EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key, RtAesIv(), encrypt ? 1 : 0) &&
           EVP_CIPHER_CTX_set_padding(ctx.get(), 0) &&
           (length == 0 || EVP_CipherUpdate(ctx.get(), out, &written, in, length)) &&
           EVP_CipherFinal_ex(ctx.get(), out + written, &finalWritten) &&
           written + finalWritten == length;
}

// Lowest byte first, whatever the host's byte order: 300 (0x12C) is stored as 2C 01 00 00.
void StoreLength(int value, unsigned char* p) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < LENGTH_FIELD; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Inverse of StoreLength(). A top bit set in the last byte gives a negative result, which
// DecryptBlocks() refuses.
int LoadLength(const unsigned char* p) {
    uint32_t v = 0;
    for (int i = 0; i < LENGTH_FIELD; ++i) v |= uint32_t(p[i]) << (8 * i);
    return static_cast<int>(v);
}

// Holds plaintext that must not outlive its use.
class CleansedBuffer {
public:
    explicit CleansedBuffer(size_t size) : m_bytes(size, 0) {}
    // OPENSSL_cleanse is used because a compiler may drop a plain memset on memory that is about
    // to be freed.
    ~CleansedBuffer() { OPENSSL_cleanse(m_bytes.data(), m_bytes.size()); }
    unsigned char* Data() { return m_bytes.data(); }

private:
    std::vector<unsigned char> m_bytes;
};

RtResult EncryptBlocks(const EVP_CIPHER* cipher, const unsigned char* in, int inLength,
                       const unsigned char* key, unsigned char* out, int& outLength) {
    // Keeps the rounding sum below from overflowing int.
    if (inLength > INT_MAX - LENGTH_FIELD - AES_BLOCK) {
        RT_ERROR_TRACE("RtCryptoEncrypt, input too long for block mode. length=" << inLength);
        return RT_ERROR_INVALID_ARG;
    }
    // Rounds field plus data up to whole blocks: 12 bytes give 31 / 16 * 16 = 16, while 13 give 32
    // / 16 * 16 = 32.
    int padded = (LENGTH_FIELD + inLength + AES_BLOCK - 1) / AES_BLOCK * AES_BLOCK;
    // The buffer starts zeroed, so whatever the copy leaves uncovered is already the zero padding.
    CleansedBuffer plain(padded);
    StoreLength(inLength, plain.Data());
    memcpy(plain.Data() + LENGTH_FIELD, in, inLength);
    if (!RunCipher(cipher, key, true, plain.Data(), padded, out)) {
        RT_ERROR_TRACE("RtCryptoEncrypt, block encryption failed.");
        return RT_ERROR_FAILURE;
    }
    outLength = padded;
    return RT_OK;
}

RtResult DecryptBlocks(const EVP_CIPHER* cipher, const unsigned char* in, int inLength,
                       const unsigned char* key, unsigned char* out, int& outLength) {
    outLength = 0;
    if (inLength < AES_BLOCK || inLength % AES_BLOCK != 0) {
        RT_WARNING_TRACE("RtCryptoEncrypt, block input is not whole blocks. length=" << inLength);
        return RT_ERROR_FAILURE;
    }
    // Decrypting into a private buffer keeps out untouched until the length field has been
    // checked.
    CleansedBuffer plain(inLength);
    if (!RunCipher(cipher, key, false, in, inLength, plain.Data())) {
        RT_ERROR_TRACE("RtCryptoEncrypt, block decryption failed.");
        return RT_ERROR_FAILURE;
    }
    int dataLength = LoadLength(plain.Data());
    // For 32 input bytes, lengths 1 to 28 pass; 0, negative values and 29 upwards are refused,
    // which keeps the copy below inside the buffer.
    if (dataLength <= 0 || dataLength > inLength - LENGTH_FIELD) {
        // A wrong key or a damaged block; the field's value says nothing useful.
        RT_WARNING_TRACE(
            "RtCryptoEncrypt, decrypted length field out of range. length=" << inLength);
        return RT_ERROR_FAILURE;
    }
    memcpy(out, plain.Data() + LENGTH_FIELD, dataLength);
    outLength = dataLength;
    return RT_OK;
}

}  // namespace

RtResult RtCryptoEncrypt(const unsigned char* in, int inLength, const unsigned char* key,
                         int keyLength, bool encrypt, unsigned char* out, int& outLength,
                         bool stream) {
    RT_ASSERTE_RETURN(in, RT_ERROR_NULL_POINTER);
    RT_ASSERTE_RETURN(key, RT_ERROR_NULL_POINTER);
    RT_ASSERTE_RETURN(out, RT_ERROR_NULL_POINTER);
    RT_ASSERTE_RETURN(inLength >= 0, RT_ERROR_INVALID_ARG);
    const EVP_CIPHER* cipher = AesCipher(keyLength, stream);
    if (!cipher) {
        RT_ERROR_TRACE(
            "RtCryptoEncrypt, AES does not take this key length. keyLength=" << keyLength);
        return RT_ERROR_INVALID_ARG;
    }

    if (!stream) {
        return encrypt ? EncryptBlocks(cipher, in, inLength, key, out, outLength)
                       : DecryptBlocks(cipher, in, inLength, key, out, outLength);
    }
    // OFB is its own inverse, so the direction flag does not matter here.
    if (!RunCipher(cipher, key, true, in, inLength, out)) {
        RT_ERROR_TRACE("RtCryptoEncrypt, stream cipher failed.");
        return RT_ERROR_FAILURE;
    }
    outLength = inLength;
    return RT_OK;
}

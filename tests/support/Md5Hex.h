#ifndef MD5_HEX_H
#define MD5_HEX_H

#include <openssl/evp.h>

#include <string>

#include "support/HexText.h"

// The MD5 of aText in lower-case hexadecimal, from OpenSSL rather than the code under test.
inline std::string Md5Hex(const std::string& aText) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(aText.data(), aText.size(), digest, &length, EVP_md5(), nullptr);
    return ToHex(digest, length);
}

// The MD5 of bytes taken piece by piece, for files too large to hold whole.
class Md5Stream {
public:
    Md5Stream() : m_context(EVP_MD_CTX_new()) { EVP_DigestInit_ex(m_context, EVP_md5(), nullptr); }
    ~Md5Stream() { EVP_MD_CTX_free(m_context); }
    Md5Stream(const Md5Stream&) = delete;
    Md5Stream& operator=(const Md5Stream&) = delete;

    void Add(const char* aBytes, size_t aLength) { EVP_DigestUpdate(m_context, aBytes, aLength); }
    void Add(const std::string& aBytes) { Add(aBytes.data(), aBytes.size()); }
    // The digest of everything added; the stream takes nothing more after it.
    std::string Hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned length = 0;
        EVP_DigestFinal_ex(m_context, digest, &length);
        return ToHex(digest, length);
    }

private:
    EVP_MD_CTX* m_context;
};

#endif

#ifndef MD5_HEX_H
#define MD5_HEX_H

#include <openssl/evp.h>

#include <string>

// The MD5 of aText in lower-case hexadecimal, from OpenSSL rather than the code under test.
inline std::string Md5Hex(const std::string& aText) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(aText.data(), aText.size(), digest, &length, EVP_md5(), nullptr);
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0x0F];
    }
    return hex;
}

#endif

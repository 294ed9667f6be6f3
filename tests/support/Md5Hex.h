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

#endif

/*
 * Computes SHA digests and HMACs through libcrypto, with one lookup turning the type number into
 * an algorithm for both. Each function rejects an unknown type before it looks at the pointers,
 * and returns the digest pointer on success, so the result doubles as the success flag.
 */
#include "util/security/RtDigest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "util/h/RtDebug.h"

namespace {

const EVP_MD* DigestOf(int type) {
    switch (type) {
        case RT_DIGEST_SHA1:
            return EVP_sha1();
        case RT_DIGEST_SHA256:
            return EVP_sha256();
        case RT_DIGEST_SHA512:
            return EVP_sha512();
        default:
            return nullptr;
    }
}

// Empty input may come as NULL; libcrypto wants a pointer either way.
const unsigned char kNothing = 0;

}  // namespace

unsigned char* RtHmac(int type, const void* key, int keyLength, const unsigned char* data,
                      size_t dataLength, unsigned char* digest, unsigned int* digestLength) {
    const EVP_MD* md = DigestOf(type);
    if (!md) {
        RT_WARNING_TRACE("RtHmac, unknown digest type. type=" << type);
        return nullptr;
    }
    RT_ASSERTE_RETURN(digest, nullptr);
    RT_ASSERTE_RETURN(keyLength >= 0 && (key || keyLength == 0), nullptr);
    RT_ASSERTE_RETURN(data || dataLength == 0, nullptr);
    // The size goes to a local first, so digestLength may be null and its target changes only on
    // success.
    unsigned int written = 0;
    // A null key or data gets this far only with length 0, so the substitute byte is never read.
    if (!HMAC(md, key ? key : &kNothing, keyLength, data ? data : &kNothing, dataLength, digest,
              &written)) {
        RT_ERROR_TRACE("RtHmac, HMAC failed. type=" << type);
        return nullptr;
    }
    if (digestLength) *digestLength = written;
    return digest;
}

unsigned char* RtSha(int type, const unsigned char* data, size_t length, unsigned char* digest) {
    const EVP_MD* md = DigestOf(type);
    if (!md) {
        RT_WARNING_TRACE("RtSha, unknown digest type. type=" << type);
        return nullptr;
    }
    RT_ASSERTE_RETURN(digest, nullptr);
    RT_ASSERTE_RETURN(data || length == 0, nullptr);
    // No size is asked for, since the type already fixes it.
    if (!EVP_Digest(data ? data : &kNothing, length, digest, nullptr, md, nullptr)) {
        RT_ERROR_TRACE("RtSha, digest failed. type=" << type);
        return nullptr;
    }
    return digest;
}

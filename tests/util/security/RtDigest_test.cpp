/*
 * Runs RtSha and RtHmac over tables of published vectors, then over unknown types and null
 * pointers. Expected sizes are taken from the hexadecimal text, so a table row needs no separate
 * length. Success shows in the return value, which must be the caller's own output buffer, while a
 * refusal gives null. Whether a null input is refused depends on its length, which the last two
 * tests pin down together.
 */
#include "util/security/RtDigest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/HexText.h"

namespace {

// The pointer is good only while the string lives. Passing Bytes("abc") straight into a call works
// because the temporary lasts until the full expression ends.
const unsigned char* Bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// At 56 bytes this message leaves no room in a 64-byte block for the padding byte and the 8-byte
// bit count, since 56 + 1 + 8 = 65, so SHA-1 and SHA-256 must run a second block. k896Bits does
// the same for SHA-512, where 112 + 1 + 16 = 129 exceeds 128.
const std::string k448Bits = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const std::string k896Bits =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
    "nopqrsmnopqrstnopqrstu";

// The digest is lower-case hexadecimal text, twice as long as the raw bytes it stands for.
struct ShaVector {
    int type;
    std::string message;
    const char* digest;
};

// FIPS 180 examples and the empty message.
const ShaVector kShaVectors[] = {
    {RT_DIGEST_SHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {RT_DIGEST_SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {RT_DIGEST_SHA1, k448Bits, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {RT_DIGEST_SHA256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {RT_DIGEST_SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {RT_DIGEST_SHA256, k448Bits,
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {RT_DIGEST_SHA512, "",
     "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877"
     "eec2f63b931bd47417a81a538327af927da3e"},
    {RT_DIGEST_SHA512, "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3f"
     "eebbd454d4423643ce80e2a9ac94fa54ca49f"},
    {RT_DIGEST_SHA512, k896Bits,
     "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b"
     "5433ac7d329eeb6dd26545e96e55b874be909"},
};

struct HmacVector {
    int type;
    std::string key;
    std::string data;
    const char* mac;
};

// HMAC first hashes a key that is longer than the block of its hash. The rows with this text use
// 80 bytes for SHA-1, whose block is 64, and 131 for the other two, which also exceeds the
// 128-byte block of SHA-512.
const std::string kLargeKeyText = "Test Using Larger Than Block-Size Key - Hash Key First";

// RFC 2202 (SHA-1) and RFC 4231 (SHA-256, SHA-512), test cases 1, 2, 3 and the large key.
const HmacVector kHmacVectors[] = {
    {RT_DIGEST_SHA1, std::string(20, '\x0b'), "Hi There",
     "b617318655057264e28bc0b6fb378c8ef146be00"},
    {RT_DIGEST_SHA1, "Jefe", "what do ya want for nothing?",
     "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
    {RT_DIGEST_SHA1, std::string(20, '\xaa'), std::string(50, '\xdd'),
     "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
    {RT_DIGEST_SHA1, std::string(80, '\xaa'), kLargeKeyText,
     "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
    {RT_DIGEST_SHA256, std::string(20, '\x0b'), "Hi There",
     "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
    {RT_DIGEST_SHA256, "Jefe", "what do ya want for nothing?",
     "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
    {RT_DIGEST_SHA256, std::string(20, '\xaa'), std::string(50, '\xdd'),
     "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
    {RT_DIGEST_SHA256, std::string(131, '\xaa'), kLargeKeyText,
     "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    {RT_DIGEST_SHA512, std::string(20, '\x0b'), "Hi There",
     "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea"
     "3f4e4be9d914eeb61f1702e696c203a126854"},
    {RT_DIGEST_SHA512, "Jefe", "what do ya want for nothing?",
     "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f"
     "0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
    {RT_DIGEST_SHA512, std::string(20, '\xaa'), std::string(50, '\xdd'),
     "fa73b0089d56a284efb0f0756c890be9b1b5dbdd8ee81a3655f83e33b2279d39bf3e848279a722c806b485a47e6"
     "7c807b946a337bee8942674278859e13292fb"},
    {RT_DIGEST_SHA512, std::string(131, '\xaa'), kLargeKeyText,
     "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6"
     "a1e5295e64f73f63f0aec8b915a985d786598"},
};

}  // namespace

TEST(Digest, ShaGivesTheStandardDigestsForEachType) {
    for (const ShaVector& v : kShaVectors) {
        SCOPED_TRACE(std::to_string(v.type) + " " + v.message);
        // Sized for SHA-512, the longest digest in the table. Shorter digests leave the rest
        // unset, so only the expected part may be read.
        unsigned char digest[64];
        ASSERT_EQ(digest, RtSha(v.type, Bytes(v.message), v.message.size(), digest));
        // Half the text length is the digest size: the 40 digits of a SHA-1 row give 20 bytes.
        EXPECT_EQ(v.digest, ToHex(digest, strlen(v.digest) / 2));
    }
}

TEST(Digest, HmacGivesTheStandardMacsAndTheirSizes) {
    for (const HmacVector& v : kHmacVectors) {
        SCOPED_TRACE(std::to_string(v.type) + " key of " + std::to_string(v.key.size()));
        unsigned char mac[64];
        // Starting from 0 makes sure that the size checked below was set by the call.
        unsigned int macLength = 0;
        ASSERT_EQ(mac, RtHmac(v.type, v.key.data(), int(v.key.size()), Bytes(v.data), v.data.size(),
                              mac, &macLength));
        EXPECT_EQ(strlen(v.mac) / 2, macLength);
        EXPECT_EQ(v.mac, ToHex(mac, macLength));
    }
}

TEST(Digest, UnknownTypesAndMissingBuffersGiveNull) {
    unsigned char out[64];
    unsigned int length = 0;
    // Nothing else is wrong with the calls in this loop, so a null result can only be due to the
    // type.
    for (int type : {0, 4, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(nullptr, RtSha(type, Bytes("abc"), 3, out));
        EXPECT_EQ(nullptr, RtHmac(type, "k", 1, Bytes("abc"), 3, out, &length));
    }
    EXPECT_EQ(nullptr, RtSha(RT_DIGEST_SHA1, Bytes("abc"), 3, nullptr));
    // Null data counts as missing here because its length is 3. With length 0 the same pointer is
    // accepted, as the next test shows.
    EXPECT_EQ(nullptr, RtSha(RT_DIGEST_SHA1, nullptr, 3, out));
    EXPECT_EQ(nullptr, RtHmac(RT_DIGEST_SHA1, "k", 1, Bytes("abc"), 3, nullptr, &length));
    // The key follows the same rule: null with a length of 1 is refused.
    EXPECT_EQ(nullptr, RtHmac(RT_DIGEST_SHA1, nullptr, 1, Bytes("abc"), 3, out, &length));
}

TEST(Digest, EmptyInputsMayComeAsNull) {
    unsigned char out[64];
    // The expected digest is that of the empty message in kShaVectors, so a null pointer and a
    // valid one mean the same when the length is 0.
    ASSERT_EQ(out, RtSha(RT_DIGEST_SHA256, nullptr, 0, out));
    EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", ToHex(out, 32));

    unsigned int length = 0;
    // Key and data are null at once, so each pointer has to be judged by its own length.
    ASSERT_EQ(out, RtHmac(RT_DIGEST_SHA1, nullptr, 0, nullptr, 0, out, &length));
    // HMAC-SHA1 with empty key and empty message.
    EXPECT_EQ("fbdb1d1b18aa6c08324b7d64b71fb76370690e1d", ToHex(out, length));
}

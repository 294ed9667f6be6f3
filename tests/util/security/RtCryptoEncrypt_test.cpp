/*
 * Tests RtCryptoEncrypt in both its modes, OFB as a stream and CBC over blocks that start with a
 * length field, with keys of 128, 192 and 256 bits. Results are held against ReferenceAes with
 * kDefaultIv as the vector, so agreement also shows that the malformed setting written by the
 * environment was not used. To probe decryption, the tests build their own clear blocks, seal them
 * with the reference and see which length fields are accepted.
 */
#include "util/security/RtCryptoEncrypt.h"

#include <gtest/gtest.h>

#include <string>

#include "support/AesReference.h"
#include "support/HexText.h"
#include "support/TestConfigFile.h"

namespace {

// The built-in vector, which every peer must share. A setting that is not 32 hexadecimal
// digits leaves it in force; it is read once, so the file is written before any test runs.
const std::string kDefaultIv = FromHex("31415926535897932384626433832795");

// The value has 34 digits, two more than a vector takes. Its first 32 would form a usable vector,
// so code that merely cut the text short would give results that differ from those under
// kDefaultIv.
class MalformedAesIvSetting : public testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(WriteTestConfig("[SECURITY]\nAES_IV=000102030405060708090a0b0c0d0e0fff\n"));
    }
};

testing::Environment* const kMalformedAesIvSetting =
    testing::AddGlobalTestEnvironment(new MalformedAesIvSetting);

const std::string kKey128 = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
const std::string kKey192 = FromHex("8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b");
const std::string kKey256 =
    FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");

// The key is held by reference, so the strings must be defined before kKeys and live as long as it
// does. Both hold for constants defined in this order in one file.
struct KeyCase {
    const std::string& key;
    const EVP_CIPHER* ofb;
    const EVP_CIPHER* cbc;
};

const KeyCase kKeys[] = {{kKey128, EVP_aes_128_ofb(), EVP_aes_128_cbc()},
                         {kKey192, EVP_aes_192_ofb(), EVP_aes_192_cbc()},
                         {kKey256, EVP_aes_256_ofb(), EVP_aes_256_cbc()}};

// The bytes run 3, 10, 17 and so on, wrapping modulo 256. As 7 is odd, no value repeats within 256
// bytes, so shifted or swapped blocks show up in a comparison.
std::string Pattern(size_t length) {
    std::string s(length, '\0');
    for (size_t i = 0; i < length; ++i) s[i] = static_cast<char>(i * 7 + 3);
    return s;
}

// The clear block layout: signed 32-bit length, little-endian, the data, zeros to 16.
std::string BlockPlaintext(int lengthField, const std::string& data, size_t total) {
    std::string plain;
    // Converting to unsigned before the shift gives a negative field a definite byte pattern: 13
    // becomes 0d 00 00 00 and -1 becomes four ff bytes.
    for (int i = 0; i < 4; ++i) plain += static_cast<char>(uint32_t(lengthField) >> (8 * i));
    plain += data;
    plain.resize(total, '\0');
    return plain;
}

}  // namespace

TEST(CryptoStream, AppliedTwiceGivesTheInputBackForEveryKeySize) {
    for (const KeyCase& k : kKeys) {
        for (size_t length : {0, 1, 15, 16, 17, 1000}) {
            SCOPED_TRACE("key " + std::to_string(k.key.size()) + " length " +
                         std::to_string(length));
            std::string plain = Pattern(length);
            CryptResult once = Crypt(plain, k.key, true, true);
            ASSERT_EQ(RT_OK, once.rv);
            ASSERT_EQ(length, once.out.size());
            // Shorter inputs are left out because they can match by chance: a single byte stays
            // the same whenever its keystream byte is zero, and empty input is equal anyway.
            if (length >= 16) {
                EXPECT_NE(plain, once.out);
            }
            // The direction flag makes no difference to a stream.
            CryptResult twice = Crypt(once.out, k.key, false, true);
            ASSERT_EQ(RT_OK, twice.rv);
            EXPECT_EQ(plain, twice.out);
        }
    }
}

TEST(CryptoStream, IsOfbWithTheBuiltInVectorAndEqualInputsGiveEqualOutputs) {
    std::string plain = Pattern(100);
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.key.size());
        std::string expected = ReferenceAes(k.ofb, k.key, kDefaultIv, plain, true);
        EXPECT_EQ(expected, Crypt(plain, k.key, true, true).out);
        // The second call would differ if the stream position or a changed vector carried over
        // from the first.
        EXPECT_EQ(expected, Crypt(plain, k.key, true, true).out);
    }
}

TEST(CryptoBlock, SizesRoundUpOverLengthFieldAndDataAndDecryptionGivesTheDataBack) {
    // The cipher size is the data plus 4, rounded up to a multiple of 16: 12 + 4 = 16 fits one
    // block, 13 + 4 = 17 needs 32 bytes, and 1000 + 4 = 1004 gives 1008.
    const struct {
        size_t data;
        size_t cipher;
    } kSizes[] = {{1, 16}, {12, 16}, {13, 32}, {28, 32}, {29, 48}, {1000, 1008}};
    for (const KeyCase& k : kKeys) {
        for (const auto& size : kSizes) {
            SCOPED_TRACE("key " + std::to_string(k.key.size()) + " data " +
                         std::to_string(size.data));
            std::string data = Pattern(size.data);
            CryptResult sealed = Crypt(data, k.key, true, false);
            ASSERT_EQ(RT_OK, sealed.rv);
            EXPECT_EQ(size.cipher, sealed.out.size());
            // Opening the output with the reference exposes the length field and the zero fill,
            // which a round trip through Crypt alone would not show.
            EXPECT_EQ(BlockPlaintext(int(size.data), data, size.cipher),
                      ReferenceAes(k.cbc, k.key, kDefaultIv, sealed.out, false));

            CryptResult opened = Crypt(sealed.out, k.key, false, false);
            ASSERT_EQ(RT_OK, opened.rv);
            EXPECT_EQ(data, opened.out);
        }
    }
}

TEST(CryptoBlock, DecryptionRefusesPartialBlocksAndBadLengthFields) {
    // Zero is a multiple of 16 yet is refused too, since there is no first block to hold a length
    // field.
    for (size_t length : {0, 1, 15, 17, 31}) {
        SCOPED_TRACE("input of " + std::to_string(length));
        EXPECT_EQ(RT_ERROR_FAILURE, Crypt(Pattern(length), kKey128, false, false).rv);
    }

    // A field may be at most the size of the blocks less 4: 12 in 16 and 28 in 32 pass, while 13
    // and 29 are one too many. Zero is refused as well. The largest int would catch a bounds check
    // that adds 4 to the field and overflows.
    const struct {
        int field;
        size_t blocks;
        RtResult expected;
    } kFields[] = {
        {12, 16, RT_OK},
        {13, 16, RT_ERROR_FAILURE},
        {0, 16, RT_ERROR_FAILURE},
        {-1, 16, RT_ERROR_FAILURE},
        {28, 32, RT_OK},
        {29, 32, RT_ERROR_FAILURE},
        {0x7fffffff, 32, RT_ERROR_FAILURE},
    };
    for (const auto& f : kFields) {
        SCOPED_TRACE("field " + std::to_string(f.field) + " in " + std::to_string(f.blocks));
        // The data fills the blocks whatever the field says, so the field alone decides the
        // outcome.
        std::string data = Pattern(f.blocks - 4);
        std::string sealed = ReferenceAes(EVP_aes_128_cbc(), kKey128, kDefaultIv,
                                          BlockPlaintext(f.field, data, f.blocks), true);
        CryptResult opened = Crypt(sealed, kKey128, false, false);
        EXPECT_EQ(f.expected, opened.rv);
        if (f.expected == RT_OK) {
            EXPECT_EQ(data.substr(0, f.field), opened.out);
        }
    }
}

TEST(Crypto, MissingBuffersNegativeLengthsAndOddKeySizesAreRefused) {
    unsigned char in[32] = {0};
    unsigned char out[64];
    int outLength = 0;
    const unsigned char* key = reinterpret_cast<const unsigned char*>(kKey128.data());
    // Each call below spoils one argument and leaves the others usable, so the result code can be
    // tied to that argument in either mode.
    for (bool stream : {true, false}) {
        SCOPED_TRACE(stream);
        EXPECT_EQ(RT_ERROR_NULL_POINTER,
                  RtCryptoEncrypt(nullptr, 16, key, 16, true, out, outLength, stream));
        EXPECT_EQ(RT_ERROR_NULL_POINTER,
                  RtCryptoEncrypt(in, 16, nullptr, 16, true, out, outLength, stream));
        EXPECT_EQ(RT_ERROR_NULL_POINTER,
                  RtCryptoEncrypt(in, 16, key, 16, true, nullptr, outLength, stream));
        EXPECT_EQ(RT_ERROR_INVALID_ARG,
                  RtCryptoEncrypt(in, -1, key, 16, true, out, outLength, stream));
        // The key buffer holds 16 bytes, so 17 and 33 claim more than is there and have to be
        // refused before the key is read.
        for (int keyLength : {0, 8, 15, 17, 33}) {
            SCOPED_TRACE(keyLength);
            EXPECT_EQ(RT_ERROR_INVALID_ARG,
                      RtCryptoEncrypt(in, 16, key, keyLength, true, out, outLength, stream));
        }
    }
}

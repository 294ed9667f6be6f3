/*
 * Checks that a vector set in the configuration file reaches the AES code, and that only
 * well-formed text is taken as one. The global environment writes the file first, then the
 * encryption tests call Crypt and compare the results with published OFB values or with
 * ReferenceAes in CBC mode. The last test calls RtParseAesIv directly and so needs nothing from
 * the file.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/AesReference.h"
#include "support/HexText.h"
#include "util/security/RtAesIv.h"
#include "support/TestConfigFile.h"

namespace {

// NIST SP 800-38A, F.5.1/F.5.3/F.5.5: AES-OFB under the vector 000102...0f.
const std::string kPlain = FromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a"
    "52eff69f2445df4f9b17ad2b417be66c3710");

const struct {
    const char* key;
    const char* cipher;
} kOfbVectors[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c",
     "3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed8259740051e9c5fecf64344f7a82260"
     "edcc304c6528f659c77866a510d9c1d6ae5e"},
    {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "cdc80d6fddf18cab34c25909c99a4174fcc28b8d4c63837c09e81700c11004018d9a9aeac0f6596f559c6d4daf59"
     "a5f26d9f200857ca6c3e9cac524bd9acc92a"},
    {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "dc7e84bfda79164b7ecd8486985d38604febdc6740d20b3ac88f6ad82a4fb08d71ab47a086e86eedf39d1c5bba97"
     "c4080126141d67f37be8538f5a8be740e484"},
};

const std::string kTestIv = FromHex("000102030405060708090a0b0c0d0e0f");

// The vector is read once per process, so the setting is written before any test runs.
class AesIvSetting : public testing::Environment {
public:
    // Spaces around the section name, lower-case names, quotes and digits of mixed case are part
    // of the check: if this spelling were not accepted, the tests that rely on kTestIv would fail.
    void SetUp() override {
        ASSERT_TRUE(
            WriteTestConfig("[ security ]\naes_iv = \"000102030405060708090A0B0C0D0e0f\"\n"));
    }
};

// Registration happens during static initialization, ahead of RUN_ALL_TESTS, and hands ownership
// of the object to GoogleTest, so nothing here may delete it.
testing::Environment* const kAesIvSetting = testing::AddGlobalTestEnvironment(new AesIvSetting);

}  // namespace

TEST(ConfiguredAesIv, StreamModeGivesTheStandardOfbVectorsUnderTheConfiguredVector) {
    for (const auto& v : kOfbVectors) {
        SCOPED_TRACE(v.key);
        CryptResult sealed = Crypt(kPlain, FromHex(v.key), true, true);
        ASSERT_EQ(RT_OK, sealed.rv);
        EXPECT_EQ(v.cipher, ToHex(sealed.out));
    }
}

TEST(ConfiguredAesIv, BlockModeIsCbcUnderTheConfiguredVector) {
    const std::string key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    std::string data = "twelve bytes";
    // The explicit length of 4 keeps the zero bytes, at which the literal would otherwise end.
    // Length field and data make 4 + 12 = 16 bytes, one full block, so no zero fill is needed.
    std::string plain = std::string("\x0c\x00\x00\x00", 4) + data;
    CryptResult sealed = Crypt(data, key, true, false);
    ASSERT_EQ(RT_OK, sealed.rv);
    EXPECT_EQ(ReferenceAes(EVP_aes_128_cbc(), key, kTestIv, plain, true), sealed.out);
}

TEST(AesIvText, OnlyThirtyTwoHexadecimalDigitsAreTaken) {
    const struct {
        const char* text;
        bool taken;
    } kCases[] = {
        {"000102030405060708090a0b0c0d0e0f", true},
        {"FFEEDDCCBBAA99887766554433221100", true},
        {"000102030405060708090a0b0c0d0e0", false},    // 31 digits
        {"000102030405060708090a0b0c0d0e0f0", false},  // 33
        {"000102030405060708090a0b0c0d0e0g", false},
        {"0x0102030405060708090a0b0c0d0e0f", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text ? c.text : "NULL");
        unsigned char iv[RT_AES_IV_SIZE];
        // A known fill shows whether refused text leaves the buffer untouched, which the last
        // check demands.
        memset(iv, 0x5a, sizeof(iv));
        EXPECT_EQ(c.taken, RtParseAesIv(c.text, iv));
        std::string bytes(reinterpret_cast<char*>(iv), sizeof(iv));
        EXPECT_EQ(c.taken ? FromHex(c.text) : std::string(16, '\x5a'), bytes);
    }
}

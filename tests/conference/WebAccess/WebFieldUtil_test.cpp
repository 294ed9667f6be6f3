/*
 * Checks the small helpers behind the web requests: the digest and cipher text of a field, the
 * creation of folders and the time stamp. Digests are compared with fixed values, and the cipher
 * with a reference computed through OpenSSL, so an error that encrypting and decrypting share
 * would still show. The folder test works in its own temporary directory and removes it at the
 * end.
 */
#include "conference/WebAccess/WebFieldUtil.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/AesReference.h"
#include "support/LogCapture.h"
#include "util/h/RtBase64.h"
#include "util/security/RtAesIv.h"

// The last text has 80 digits, more than one 64-byte MD5 block, so the digest has to carry its
// state into a second block.
TEST(WebFieldUtil, MD5FieldIsTheRfc1321DigestInUpperCaseHex) {
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.digest, std::string(MD5Field(c.text))) << c.text;
}

TEST(WebFieldUtil, AES256FieldIsOfbUnderTheKeyTextsBytesBothWaysAndEmptyStaysEmpty) {
    // The 32 characters serve directly as the 32 key bytes that AES-256 needs; read as hexadecimal
    // they would give only 16.
    const std::string key = "0123456789abcdef0123456789abcdef";  // the text, not its hex value
    const std::string iv(reinterpret_cast<const char*>(RtAesIv()), RT_AES_IV_SIZE);
    // The lengths are 1, 15 and 102 bytes, none a multiple of the 16-byte block. OFB needs no
    // padding, so the cipher is as long as the text.
    const std::string texts[] = {"p", "s3cret password", std::string(100, 'x') + "\x01\xff"};
    // The function works through this buffer and may replace it, so one buffer serves all the
    // calls and the caller frees it once at the end with delete[].
    unsigned char* buffer = nullptr;
    unsigned int length = 0;
    for (const std::string& text : texts) {
        CRtString want;
        std::string cipher = ReferenceAes(EVP_aes_256_ofb(), key, iv, text, true);
        RtBase64Encode(cipher.data(), static_cast<unsigned>(cipher.size()), &want);
        CRtString got = AES256Field(text, buffer, length, key, true);
        EXPECT_EQ(want, got) << text;
        EXPECT_GE(length, text.size());
        EXPECT_EQ(text, std::string(AES256Field(got, buffer, length, key, false)));
        // After decrypting, the length is exactly that of the text; after encrypting it is only
        // known to be no smaller.
        EXPECT_EQ(text.size(), length);
    }
    EXPECT_EQ("", std::string(AES256Field("", buffer, length, key, true)));
    EXPECT_EQ("", std::string(AES256Field("", buffer, length, key, false)));
    // A key text of the wrong size gives an empty result.
    EXPECT_EQ("", std::string(AES256Field("p", buffer, length, "short key", true)));
    delete[] buffer;
}

TEST(WebFieldUtil, MakeDirCreatesEveryMissingLevelUpToTheLastSlash) {
    // A writable array is needed, because mkdtemp puts the generated name over the X characters.
    char pattern[] = "/tmp/makedirXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string base = pattern;
    // What follows the last slash is taken as a file name: /c/d creates c but not d. Repeating
    // /a/b/ succeeds, since folders that already exist are accepted. A relative path whose first
    // folder is missing is refused and creates nothing.
    const struct {
        std::string path;
        int result;
        std::string exists;
        std::string absent;
    } cases[] = {
        {base + "/a/b/", 0, base + "/a/b", ""},
        {base + "/c/d", 0, base + "/c", base + "/c/d"},
        {base + "/a/b/", 0, base + "/a/b", ""},
        {"nosuchfolder_xyz/e/", RT_ERROR_INVALID_ARG, "", "nosuchfolder_xyz"},
        {"nofolderatall", RT_ERROR_INVALID_ARG, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, MakeDir(c.path)) << c.path;
        if (!c.exists.empty()) {
            EXPECT_TRUE(DirExists(c.exists)) << c.path;
        }
        if (!c.absent.empty()) {
            EXPECT_FALSE(DirExists(c.absent)) << c.path;
        }
    }
    // A file in the way cannot become a directory.
    FILE* file = fopen((base + "/f").c_str(), "w");
    ASSERT_NE(nullptr, file);
    fclose(file);
    LogCapture log;
    EXPECT_EQ(RT_ERROR_UNEXPECTED, MakeDir(base + "/f/g/"));
    EXPECT_TRUE(log.ErrorHas("MakeDir, _mkdir Error."));
    std::string command = "rm -rf '" + base + "'";
    EXPECT_EQ(0, system(command.c_str()));
}

TEST(WebFieldUtil, TimeStampHasTheLocalTimeInItsFixedForm) {
    std::string stamp = GetTimeStamp();
    // The size is asserted first, so the positions read below exist. A stamp looks like 2014-03-05
    // 09:07:30, with its separators at 4, 10 and 16.
    ASSERT_EQ(19u, stamp.size()) << stamp;
    EXPECT_EQ('-', stamp[4]);
    EXPECT_EQ(' ', stamp[10]);
    EXPECT_EQ(':', stamp[16]);
}

/*
 * Checks which key text a web access client uses for a given configuration. Each row writes the
 * configuration first, then builds a client and compares its key and what was logged. An empty
 * configuration gives the default key silently, while upper-case or short text gives the default
 * with a warning.
 */
#include "conference/WebAccess/WebAccessKey.h"

#include <gtest/gtest.h>

#include "conference/WebAccess/CWebAccessBase.h"
#include "support/LogCapture.h"
#include "support/TestConfigFile.h"

namespace {

class KeyedAccess : public CWebAccessBase {
public:
    ~KeyedAccess() override { Destory(); }
    int OnHttpResponse(tagHttpRequest*, const CRtString&) override { return 0; }
    CRtString GetActionFile(int) override { return CRtString(); }
};

}  // namespace

TEST(WebAccessKey, TheKeyIsTheConfiguredTextOrTheDefaultAndIsNeverLogged) {
    const struct {
        const char* config;
        const char* key;
        bool warned;
    } cases[] = {
        {"", "8fce3c8b13eae5652a0c87b72f55a9b1", false},
        {"[WEBACCESS]\nAES_KEY=00112233445566778899aabbccddeeff\n",
         "00112233445566778899aabbccddeeff", false},
        {"[WEBACCESS]\nAES_KEY=00112233445566778899AABBCCDDEEFF\n",
         "8fce3c8b13eae5652a0c87b72f55a9b1", true},
        {"[WEBACCESS]\nAES_KEY=short\n", "8fce3c8b13eae5652a0c87b72f55a9b1", true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteTestConfig(c.config));
        // Capturing starts before the client exists, so messages logged during its construction
        // are searched too.
        LogCapture log;
        KeyedAccess access;
        EXPECT_EQ(c.key, std::string(access.GetKeyString())) << c.config;
        std::string text = log.Info() + log.Error();
        EXPECT_EQ(c.warned, text.find("AES_KEY is not 32 lower-case") != std::string::npos);
        EXPECT_EQ(std::string::npos, text.find(c.key)) << text;
    }
    // Puts back an empty configuration, so that the key text of the last row does not reach later
    // tests.
    ASSERT_TRUE(WriteTestConfig(""));
    EXPECT_TRUE(IsWebAccessKeyText("0123456789abcdef0123456789abcdef"));
    // This text also has 32 characters; only its last one, g, is outside the hexadecimal digits.
    EXPECT_FALSE(IsWebAccessKeyText("0123456789abcdef0123456789abcdeg"));
}

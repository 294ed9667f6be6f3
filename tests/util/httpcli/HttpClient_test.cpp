/*
 * Checks the client object itself, without a server: how it hands out and closes sites, encodes
 * text for URLs and words its error codes. The sites point at an address that is never contacted,
 * because no request is made.
 */
#include "util/httpcli/HttpClient.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

TEST(HttpClient, InstanceIsOneObjectAndEverySiteIsNewEvenForTheSameUrl) {
    IHttpClient* client = IHttpClient::Instance();
    ASSERT_NE(nullptr, client);
    EXPECT_EQ(client, IHttpClient::Instance());

    ISiteClient* first = nullptr;
    ISiteClient* second = nullptr;
    ASSERT_EQ(0, client->InitSite("http://127.0.0.1:1/", first));
    ASSERT_EQ(0, client->InitSite("http://127.0.0.1:1/", "bob", "s3cretLogin", second));
    ASSERT_NE(nullptr, first);
    EXPECT_NE(first, second);

    LogCapture log;
    EXPECT_EQ(0, client->CloseSite(first));
    // The first close took the site off the client's list, so the second finds nothing. The object
    // is still alive through the caller's reference.
    EXPECT_EQ(RT_ERROR_NOT_FOUND, client->CloseSite(first));
    EXPECT_TRUE(log.InfoHas("CHttpClient::CloseSite, cann't find site. aSite="));
    EXPECT_EQ(0, client->CloseSite(second));
    first->ReleaseReference();
    second->ReleaseReference();
}

// Space, tab, CR and LF each become a plus sign, other bytes a percent sign with two upper-case
// hex digits, and an embedded zero byte ends the text.
TEST(HttpClient, UrlEncodingKeepsOnlyLettersAndDigits) {
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"aZ09", "aZ09"},
        {"a b\tc\r\n", "a+b+c++"},
        {"-._~/", "%2D%2E%5F%7E%2F"},
        {"\xE4\x80\xFF", "%E4%80%FF"},
        {std::string("ab\0cd", 5), "ab"},
        {"p&w=1?", "p%26w%3D1%3F"},
    };
    IHttpClient* client = IHttpClient::Instance();
    for (const auto& c : cases) {
        CRtString encoded = client->URLEncode(CRtString(c.in));
        EXPECT_EQ(c.out, encoded) << c.in;
        // A byte grows to three at most; the five marks in "-._~/" reach that limit with 15.
        EXPECT_LE(encoded.size(), c.in.size() * 3);
    }
}

TEST(HttpClient, ErrorMessagesForKnownCodesAndOneTextForTheRest) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {4001, "invalid url"},    {4002, "invalid proxy"},     {4003, "connect url failed"},
        {10007, "out of memory"}, {10008, "invalid argument"}, {10015, "wrong status"},
        {0, "unexpected error!"}, {4004, "unexpected error!"}, {10006, "unexpected error!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, IHttpClient::Instance()->GetErrorMessage(c.code)) << c.code;
}

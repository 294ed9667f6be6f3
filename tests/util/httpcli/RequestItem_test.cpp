/*
 * Checks a single request item apart from any network: what its constructor makes of verb, object
 * name and body, how keys, time-outs and clearing work, and what its log text shows. The items are
 * built on a TestSite, and time comes from a fake clock where it matters. The last test covers the
 * masking function by itself, which hides secret parameter values in such text.
 */
#include "util/httpcli/RequestItem.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/TestSite.h"
#include "util/httpcli/SiteLogMask.h"

namespace {

// Compared byte for byte with GetHeader, so the three blanks after the colon count.
const char kForm[] = "Content-Type:   application/x-www-form-urlencoded\r\n";

// Without a body the length passed is 0. With one it is taken by strlen, so a body with zero bytes
// in it can't be made through this helper.
CRtAutoPtr<CRequestItem> Make(TestSite& aSite, const char* aObject, const char* aVerb,
                              const char* aBody = nullptr) {
    return new CRequestItem(aObject, aSite, aVerb, "", aBody, aBody ? strlen(aBody) : 0);
}

}  // namespace

// Keys come from one counter shared by the whole process, not one per site. The value 1 holds only
// if no item was made earlier in the same process, so this test has to come first.
TEST(RequestItem, FirstKeyOfTheProcessIsOneAndKeysGrowAcrossSiteClients) {
    TestSite first, second;
    CRtAutoPtr<CRequestItem> a = Make(first, "x", "GET");
    CRtAutoPtr<CRequestItem> b = Make(second, "x", "GET");
    CRtAutoPtr<CRequestItem> c = Make(first, "x", "GET");
    EXPECT_EQ(1u, a->GetKey());
    EXPECT_EQ(2u, b->GetKey());
    EXPECT_EQ(3u, c->GetKey());
}

// The query moves into the body only for a POST that has no body of its own. "  post " with
// "a/b?x=1&y=2" becomes POST, "a/b" and the body "x=1&y=2" plus the form header. A lone question
// mark still counts as a query: "a?" gives an empty body, yet the header is set.
TEST(RequestItem, VerbObjectNameBodyAndHeaderAreNormalisedWhenMade) {
    const struct {
        const char* object;
        const char* verb;
        const char* body;
        const char* wantVerb;
        const char* wantObject;
        const char* wantBody;
        bool wantForm;
    } cases[] = {
        {"a/b?x=1&y=2", "  post ", nullptr, "POST", "a/b", "x=1&y=2", true},
        {"a/b", "POST", nullptr, "POST", "a/b", "", false},
        {"a/b?x=1", "get", nullptr, "GET", "a/b?x=1", "", false},
        {"a/b?x=1", "POST", "<xml/>", "POST", "a/b?x=1", "<xml/>", false},
        {"a/b?q", "PUT", "raw", "PUT", "a/b?q", "raw", false},
        {"a?", "POST", nullptr, "POST", "a", "", true},
    };
    TestSite site;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object + std::string(" ") + c.verb);
        CRtAutoPtr<CRequestItem> item = Make(site, c.object, c.verb, c.body);
        EXPECT_EQ(c.wantVerb, item->GetVerb());
        EXPECT_EQ(c.wantObject, item->GetObjectName());
        // GetBody may return null for an empty body, and a string can't be built from a null
        // pointer.
        EXPECT_EQ(std::string(c.wantBody),
                  std::string(item->GetBody() ? item->GetBody() : "", item->GetBodyLength()));
        EXPECT_EQ(c.wantForm ? kForm : "", item->GetHeader());
        EXPECT_EQ(0u, item->GetState());
        EXPECT_EQ(0, item->GetResult());
    }
}

TEST(RequestItem, CallerMayReuseItsBodyBufferAtOnce) {
    TestSite site;
    char body[] = "abc";
    CRtAutoPtr<CRequestItem> item = new CRequestItem("o", site, "POST", "", body, 3);
    // The constructor has copied the three bytes, so overwriting the caller's buffer must not show
    // in the item.
    body[0] = 'z';
    EXPECT_EQ("abc", std::string(item->GetBody(), item->GetBodyLength()));
}

TEST(RequestItem, LongObjectNameIsWarnedAboutAndKept) {
    TestSite site;
    LogCapture log;
    std::string name(2049, 'a');
    CRtAutoPtr<CRequestItem> item = Make(site, name.c_str(), "GET");
    EXPECT_EQ(name, item->GetObjectName());
    // Either log level will do; what matters is that the length is reported and the name is not
    // cut.
    EXPECT_TRUE(log.ErrorHas("CRequestItem::CRequestItem, url len=2049") ||
                log.InfoHas("CRequestItem::CRequestItem, url len=2049"));
}

TEST(RequestItem, TimesOutOnlyAfterMoreThan120SecondsAlsoAcrossTheTickWrap) {
    FakeClock clock;
    TestSite site;
    // 4294967 s is 2^32 ms minus 296 ms: the start lies just before the tick counter wraps.
    for (long start : {1700000000L, 4294967L}) {
        clock.Set(start, 0);
        CRtAutoPtr<CRequestItem> item = Make(site, "o", "GET");
        // With the second start, made + 120000 wraps to a small number (4294967000 + 120000 - 2^32
        // = 119704). The age comes out right only if it is an unsigned 32-bit difference, not a
        // comparison of the two ticks.
        uint32_t made = CRequestItem::GetTickCount();
        EXPECT_FALSE(item->IsTimeOut(made + 120000));
        EXPECT_TRUE(item->IsTimeOut(made + 120001));
        clock.Advance(CRtTimeValue(100L));
        item->ResetTimeOut();
        // The same tick that was too late before is now only 120001 - 100000 = 20001 ms after the
        // reset.
        EXPECT_FALSE(item->IsTimeOut(made + 120001));
    }
}

TEST(RequestItem, ClearAllForgetsStateAndBodyButPartialClearKeepsThem) {
    TestSite site;
    CRtAutoPtr<CRequestItem> item = Make(site, "o?a=1", "POST");
    item->SetState(CRequestItem::STATE_COMPLETED);
    item->SetResult(4003);
    // Clear(0) drops only the result here: state 5, the completed one, and the three bytes of
    // "a=1" stay.
    item->Clear(0);
    EXPECT_EQ(0, item->GetResult());
    EXPECT_EQ(5u, item->GetState());
    EXPECT_EQ(3u, item->GetBodyLength());
    item->Clear(1);
    EXPECT_EQ(0u, item->GetState());
    EXPECT_EQ(0u, item->GetBodyLength());
}

// The detail text goes to the log, so the password is masked and the reply left out, while the
// harmless user name stays readable.
TEST(RequestItem, DetailNamesTheRequestWithoutItsSecretsOrReply) {
    TestSite site;
    CRtAutoPtr<CRequestItem> item = Make(site, "cas/auth2?userName=bob&password=hunter2", "GET");
    item->Content() = "<token>abc123</token>";
    CRtString detail = item->GetDetail();
    EXPECT_NE(CRtString::npos, detail.find("objectName=[cas/auth2?userName=bob&password=***]"));
    EXPECT_EQ(CRtString::npos, detail.find("hunter2"));
    EXPECT_EQ(CRtString::npos, detail.find("abc123"));
}

// Matching ignores case and accepts longer names: tokenId and oldPass are masked, passive is not.
// A name without an equals sign has no value to hide and stays as it is. With queryOnly set, the
// text is parameters from its first character, with no question mark before them.
TEST(SiteLogMask, ValuesOfSecretParametersAreMasked) {
    const struct {
        const char* text;
        int queryOnly;
        const char* want;
    } cases[] = {
        {"a/b", 0, "a/b"},
        {"a?password=x", 0, "a?password=***"},
        {"a?site=s&userName=u&password=p&x=1", 0, "a?site=s&userName=u&password=***&x=1"},
        {"j?confPassword=c&token=t&proxyPassword=q", 0,
         "j?confPassword=***&token=***&proxyPassword=***"},
        {"j?PASSWORD=c&tokenId=1", 0, "j?PASSWORD=***&tokenId=***"},
        {"a?&&password", 0, "a?&&password"},
        {"user=u&password=p", 1, "user=u&password=***"},
        {"a?x=1&", 0, "a?x=1&"},
        {"c?oldPass=o&newPass=n&passive=1", 0, "c?oldPass=***&newPass=***&passive=1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.want, MaskSiteSecrets(c.text, c.queryOnly)) << c.text;
}

// The proxy manager with the upper layer's proxy source: the current choice, the walk from the
// HTTP proxy to the HTTPS proxy and back to none, shared records, the observers, and the
// credentials prompt's refusals and prompt text.
#include "util/network/RtHttpProxyManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/ThreadTestUtil.h"
#include "util/h/RtObserver.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtHttpAuthInfoGetterByUpperLayer.h"
#include "util/network/RtHttpProxyInfo.h"
#include "util/network/RtHttpProxyInfoGetterByUpperLayer.h"

namespace {

CRtHttpProxyManager* Manager() { return CRtHttpProxyManager::Instance(); }
CRtHttpProxyInfoGetterByUpperLayer* Proxies() {
    return CRtHttpProxyInfoGetterByUpperLayer::Instance();
}

// What GetProxyInfo answered, with the record's reference owned here.
struct Choice {
    int rv;
    CRtAutoPtr<CRtHttpProxyInfo> record;
};
Choice Ask() {
    CRtHttpProxyInfo* record = nullptr;
    int rv = Manager()->GetProxyInfo("target.test", 443, record);
    Choice choice{rv, record};
    if (record) record->ReleaseReference();
    return choice;
}

class HttpProxyManager : public testing::Test {
protected:
    // No proxy texts, no current choice, the source live again.
    void SetUp() override {
        Proxies()->SetServerHttp("");
        Proxies()->SetServerHttps("");
        ASSERT_EQ(0, Manager()->ClearCacheProxy("target.test", 443));
    }
    void TearDown() override { SetUp(); }
};

TEST_F(HttpProxyManager, WithoutProxiesTheAnswerIsNoneUntilTheSourcesAreReset) {
    EXPECT_EQ(1, Manager()->IsBrowerProxySet());
    Choice none = Ask();
    EXPECT_EQ(1, none.rv);
    EXPECT_EQ(nullptr, none.record.Get());
    // The source is used up: a text set now is not seen until the sources are reset.
    Proxies()->SetServerHttp("late.test:8080");
    EXPECT_EQ(1, Ask().rv);
    EXPECT_EQ(0, Manager()->ClearCacheProxy("target.test", 443));
    EXPECT_EQ(1, Ask().rv);
}

TEST_F(HttpProxyManager, TheCurrentChoiceIsAnsweredUntilItIsCleared) {
    Proxies()->SetServerHttp("proxy.test:8080");
    Choice first = Ask();
    ASSERT_EQ(0, first.rv);
    ASSERT_NE(nullptr, first.record.Get());
    EXPECT_EQ("proxy.test", first.record->GetHostName());
    EXPECT_EQ(8080, first.record->GetPort());
    EXPECT_EQ(CRtHttpProxyInfo::PROXY_TYPE_HTTP, first.record->GetProxyType());

    // Later texts do not move the choice: the source is not asked again.
    Proxies()->SetServerHttp("other.test:1");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(first.record.Get(), Ask().record.Get());
}

TEST_F(HttpProxyManager, FailedProxiesAreWalkedInOrderAndThenForgotten) {
    Proxies()->SetServerHttp("http.test:3128");
    Proxies()->SetServerHttps("https.test:3129");
    EXPECT_EQ("http.test", Ask().record->GetHostName());
    EXPECT_EQ(10012, Manager()->ClearCacheProxy("target.test", 443));
    Choice second = Ask();
    ASSERT_EQ(0, second.rv);
    EXPECT_EQ("https.test", second.record->GetHostName());
    EXPECT_EQ(CRtHttpProxyInfo::PROXY_TYPE_HTTPS, second.record->GetProxyType());
    EXPECT_EQ(0, Manager()->ClearCacheProxy("target.test", 443));
    // Both texts were forgotten with the reset.
    EXPECT_EQ(1, Ask().rv);
    EXPECT_FALSE(Proxies()->IsUpperLayerProxy("http.test:3128"));
}

TEST_F(HttpProxyManager, OneProxyNamedTwiceIsOneSharedRecord) {
    Proxies()->SetServerHttp("same.test:3128");
    Proxies()->SetServerHttps("same.test:3128");
    CRtAutoPtr<CRtHttpProxyInfo> first = Ask().record;
    EXPECT_EQ(10012, Manager()->ClearCacheProxy("target.test", 443));
    EXPECT_EQ(first.Get(), Ask().record.Get());

    // The record stays in the list: the same text after the reset is matched to it again.
    EXPECT_EQ(0, Manager()->ClearCacheProxy("target.test", 443));
    Proxies()->SetServerHttps("same.test:3128");
    EXPECT_EQ(first.Get(), Ask().record.Get());
}

TEST_F(HttpProxyManager, ProxyTextsAreReadAsHostAndPortOrRefused) {
    struct Case {
        const char* text;
        int rv;
        const char* host;
        int port;
    } cases[] = {
        {"bare.test", 0, "bare.test", 80},   {" spaced.test :81", 0, "spaced.test", 81},
        {"zero.test:0", 0, "zero.test", 80}, {":8080", 1, nullptr, 0},
        {"bad host:1", 1, nullptr, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Proxies()->SetServerHttp(c.text);
        LogCapture log;
        Choice choice = Ask();
        EXPECT_EQ(c.rv, choice.rv) << c.text;
        if (c.host) {
            EXPECT_EQ(c.host, choice.record->GetHostName()) << c.text;
            EXPECT_EQ(c.port, choice.record->GetPort()) << c.text;
        } else {
            EXPECT_TRUE(log.ErrorHas("CRtHttpProxyManager::CreateProxyInfo, Init() failed!"));
        }
    }
}

TEST_F(HttpProxyManager, ARefusedTextIsSkippedForTheNextEntry) {
    Proxies()->SetServerHttp(":1");
    Proxies()->SetServerHttps("next.test:2");
    EXPECT_EQ("next.test", Ask().record->GetHostName());
}

class Waiter : public IRtObserver {
public:
    int OnObserve(const char* aTopic, void* aData) override {
        topics.push_back(aTopic);
        dataNull = dataNull && aData == nullptr;
        if (alsoRemove) Manager()->RemoveObserver(alsoRemove);
        return 0;
    }
    std::vector<std::string> topics;
    bool dataNull = true;
    IRtObserver* alsoRemove = nullptr;
};

TEST_F(HttpProxyManager, ObserversAreRegisteredOnceAndRefusedWhenNull) {
    Waiter a;
    EXPECT_EQ(0, Manager()->AddObserver(&a));
    EXPECT_EQ(10012, Manager()->AddObserver(&a));
    EXPECT_EQ(0, Manager()->RemoveObserver(&a));
    EXPECT_EQ(10011, Manager()->RemoveObserver(&a));

    LogCapture log;
    EXPECT_EQ(10008, Manager()->AddObserver(nullptr));
    EXPECT_EQ(10008, Manager()->RemoveObserver(nullptr));
    EXPECT_TRUE(log.ErrorHas("Assert failed: aObserver"));
}

TEST_F(HttpProxyManager, ALateAnswerTellsEachWaitingObserverOnceAndForgetsThem) {
    Waiter a, b, c;
    // a removes c before c's turn: c was no longer waiting and is not told.
    a.alsoRemove = &c;
    for (Waiter* w : {&a, &b, &c}) ASSERT_EQ(0, Manager()->AddObserver(w));
    Manager()->OnObserve("any", nullptr);
    EXPECT_EQ(std::vector<std::string>{"HttpProxyManager"}, a.topics);
    EXPECT_EQ(std::vector<std::string>{"HttpProxyManager"}, b.topics);
    EXPECT_TRUE(c.topics.empty());
    EXPECT_TRUE(a.dataNull && b.dataNull);
    for (Waiter* w : {&a, &b, &c}) EXPECT_EQ(10011, Manager()->RemoveObserver(w));
    Manager()->OnObserve("any", nullptr);
    EXPECT_EQ(1u, a.topics.size());
}

TEST_F(HttpProxyManager, CredentialsPromptIsRefusedWhenNobodyCanBeAsked) {
    CRtAutoPtr<CRtHttpProxyInfo> record(new CRtHttpProxyInfo);
    record->Init("proxy.test:3128", CRtHttpProxyInfo::PROXY_TYPE_HTTP);
    LogCapture log;
    EXPECT_EQ(4, Manager()->GetAuthInfoFromDialog("Basic realm=r", nullptr, nullptr));
    EXPECT_TRUE(log.ErrorHas("Assert failed: aPi"));
    for (const char* challenge : {"Negotiate abc", "NTLM", "", " Basic realm=r"})
        EXPECT_EQ(4, Manager()->GetAuthInfoFromDialog(challenge, record.Get(), nullptr))
            << challenge;
}

// The upper layer answers each prompt from the main thread; the prompt names the peer and
// the challenge's realm.
class Answering : public IRtObserver {
public:
    int OnObserve(const char* /*aTopic*/, void* aData) override {
        shown.push_back(static_cast<const char*>(aData));
        CRtHttpAuthInfoGetterByUpperLayer::Instance()->SetUserNameAndPassword("alice", "s3cret");
        return 0;
    }
    std::vector<std::string> shown;
};

TEST_F(HttpProxyManager, ThePromptNamesPeerAndRealmAndItsAnswerGoesIntoTheRecord) {
    ASSERT_NE(nullptr, threadtest::StartMainThreadLikeTheLibrary());
    Answering upper;
    CRtHttpAuthInfoGetterByUpperLayer::Instance()->RegisterNotifaction(&upper);
    struct Case {
        const char* challenge;
        const char* shown;
    } cases[] = {
        {"Basic realm=\"squid proxy\"", "proxy.test:3128\nsquid proxy"},
        {"digest nonce=\"n\", REALM=r2 qop=auth", "proxy.test:3128\nr2"},
        // The last "realm=" counts, wherever it stands.
        {"Digest realm=\"a\", opaque=\"realm=b\"", "proxy.test:3128\nb"},
        {"Basic", "proxy.test:3128\n"},
    };
    for (const Case& c : cases) {
        CRtAutoPtr<CRtHttpProxyInfo> record(new CRtHttpProxyInfo);
        record->Init("proxy.test:3128", CRtHttpProxyInfo::PROXY_TYPE_HTTP);
        EXPECT_EQ(1, Manager()->GetAuthInfoFromDialog(c.challenge, record.Get(), nullptr));
        EXPECT_EQ("alice", record->GetUserName());
        EXPECT_EQ("s3cret", record->GetPasswd());
        ASSERT_FALSE(upper.shown.empty());
        EXPECT_EQ(c.shown, upper.shown.back()) << c.challenge;
    }
    EXPECT_NE(nullptr, Manager()->GetHttpAuthInfoGetter());
    CRtHttpAuthInfoGetterByUpperLayer::Instance()->RegisterNotifaction(nullptr);

    // The pair was given for the prompted peer: another one gets nothing, unprompted.
    CRtAutoPtr<CRtHttpProxyInfo> other(new CRtHttpProxyInfo);
    other->Init("other.test:3128", CRtHttpProxyInfo::PROXY_TYPE_HTTP);
    EXPECT_EQ(2, Manager()->GetAuthInfoFromDialog("Basic realm=r", other.Get(), nullptr));
    EXPECT_EQ("", other->GetUserName());
}

}  // namespace

// The upper layer's credentials getter: answers from the stored pair, the prompt on the main
// thread while the asking thread waits, the interruption by the asking channel, and a pair
// that only the peer it was given for receives.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "support/ThreadTestUtil.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtObserver.h"
#include "util/network/RtHttpAuthInfoGetterByUpperLayer.h"
#include "util/network/RtHttpProxyInfoGetterByUpperLayer.h"

namespace {

using threadtest::WaitUntil;

const char* const kProxy = "proxy.test:3128";
const char* const kProxyPrompt = "proxy.test:3128\nrealm-a";

// Stands for the program embedding the library: records the notifications it gets, on which
// thread, and may answer from inside them. It unregisters before it goes, which waits for a
// notification in flight; one not begun yet then finds no observer.
class UpperLayer : public IRtObserver {
public:
    ~UpperLayer() override {
        CRtHttpAuthInfoGetterByUpperLayer* getter = CRtHttpAuthInfoGetterByUpperLayer::Instance();
        if (getter && getter->GetNotification() == this) getter->RegisterNotifaction(nullptr);
    }
    int OnObserve(const char* aTopic, void* aData) override {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            topics.push_back(aTopic);
            texts.push_back(static_cast<const char*>(aData));
            onMain = onMain &&
                     CRtThreadManager::Instance()->IsEqualCurrentThread(CRtThreadManager::TT_MAIN);
        }
        if (answer) answer(aTopic);
        return 0;
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return topics.size();
    }

    std::mutex m_Mutex;
    std::vector<std::string> topics;
    std::vector<std::string> texts;
    bool onMain = true;
    std::function<void(const std::string&)> answer;
};

// Any observer pointer stands for an asking channel.
class Channel : public IRtObserver {
public:
    int OnObserve(const char*, void*) override { return 0; }
};

struct Answer {
    int result;
    std::string user;
    std::string passwd;
};

CRtHttpAuthInfoGetterByUpperLayer* Getter() {
    return CRtHttpAuthInfoGetterByUpperLayer::Instance();
}

// Asks from a thread of its own, which is never the main thread.
std::future<Answer> AskAsync(const char* aShow, IRtObserver* aChannel, int aType = 0) {
    return std::async(std::launch::async, [=] {
        CRtString user("untouched"), passwd("untouched");
        int rv = Getter()->GetAuthInfoBlocked(aShow, aType, user, passwd, aChannel);
        return Answer{rv, user, passwd};
    });
}

Answer Ask(const char* aShow, int aType = 0) { return AskAsync(aShow, nullptr, aType).get(); }

bool Waiting(std::future<Answer>& aAnswer, int aMilliseconds = 100) {
    return aAnswer.wait_for(std::chrono::milliseconds(aMilliseconds)) ==
           std::future_status::timeout;
}

class HttpAuthInfoGetter : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(nullptr, threadtest::StartMainThreadLikeTheLibrary());
    }

    // Every test starts with no observer, an empty pair, the wake-up event not signalled and
    // the upper layer's proxy set.
    void SetUp() override {
        CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttp(kProxy);
        UpperLayer silent;
        Getter()->RegisterNotifaction(&silent);
        Getter()->SetUserNameAndPassword("", "");
        // A prompt that takes whatever signal is left, ended by its channel.
        Channel drain;
        std::future<Answer> drained = AskAsync(kProxyPrompt, &drain);
        for (int i = 0; i < 500 && Waiting(drained, 10); ++i)
            Getter()->InterruptGetAuthInfoBlocked(&drain);
        Getter()->RegisterNotifaction(nullptr);
        DrainMainThread();
    }
    void TearDown() override {
        Getter()->RegisterNotifaction(nullptr);
        DrainMainThread();
    }
    static void DrainMainThread() {
        threadtest::RunOn(
            CRtThreadManager::Instance()->GetThreadEventQueue(CRtThreadManager::TT_MAIN), [] {});
    }
};

TEST_F(HttpAuthInfoGetter, StoredOnlyRequestsAnswerFromTheStoredPairWithoutPrompting) {
    UpperLayer upper;
    Getter()->RegisterNotifaction(&upper);
    Answer none = Ask(kProxyPrompt, -1);
    EXPECT_EQ(2, none.result);
    EXPECT_EQ("untouched", none.user);
    EXPECT_EQ("untouched", none.passwd);

    Getter()->SetUserNameAndPassword("alice", "s3cret");
    Answer given = Ask(kProxyPrompt, -1);
    EXPECT_EQ(1, given.result);
    EXPECT_EQ("alice", given.user);
    EXPECT_EQ("s3cret", given.passwd);
    DrainMainThread();
    EXPECT_EQ(0u, upper.Count());
}

TEST_F(HttpAuthInfoGetter, WithoutObserverOrOnTheMainThreadNobodyIsPromptedAndNothingWaits) {
    Getter()->SetUserNameAndPassword("", "only-a-password");
    Answer empty = Ask(kProxyPrompt);
    EXPECT_EQ(2, empty.result);
    // The empty name and the password are still handed out on this path.
    EXPECT_EQ("", empty.user);
    EXPECT_EQ("only-a-password", empty.passwd);

    UpperLayer upper;
    Getter()->RegisterNotifaction(&upper);
    Answer onMain{0, "", ""};
    threadtest::RunOn(
        CRtThreadManager::Instance()->GetThreadEventQueue(CRtThreadManager::TT_MAIN), [&] {
            CRtString user, passwd;
            onMain.result = Getter()->GetAuthInfoBlocked(kProxyPrompt, 0, user, passwd, nullptr);
        });
    EXPECT_EQ(2, onMain.result);
    DrainMainThread();
    EXPECT_EQ(0u, upper.Count());
}

TEST_F(HttpAuthInfoGetter, PromptReachesTheUpperLayerOnTheMainThreadAndItsAnswerEndsTheWait) {
    UpperLayer upper;
    upper.answer = [](const std::string&) { Getter()->SetUserNameAndPassword("bob", "pw"); };
    Getter()->RegisterNotifaction(&upper);
    Channel channel;
    Answer answer = AskAsync(kProxyPrompt, &channel).get();
    EXPECT_EQ(1, answer.result);
    EXPECT_EQ("bob", answer.user);
    EXPECT_EQ("pw", answer.passwd);
    ASSERT_EQ(1u, upper.Count());
    EXPECT_EQ("HttpAuthInfoGetterByUpperLayer_g", upper.topics[0]);
    EXPECT_EQ(kProxyPrompt, upper.texts[0]);
    EXPECT_TRUE(upper.onMain);
}

TEST_F(HttpAuthInfoGetter, APairStoredWhileNobodyWaitsReleasesTheNextPromptAtOnce) {
    Getter()->SetUserNameAndPassword("carol", "pw");
    UpperLayer upper;  // never answers
    Getter()->RegisterNotifaction(&upper);
    std::future<Answer> answer = AskAsync(kProxyPrompt, nullptr);
    ASSERT_EQ(std::future_status::ready, answer.wait_for(threadtest::kPatience));
    EXPECT_EQ("carol", answer.get().user);
}

TEST_F(HttpAuthInfoGetter, APairStoredForAnotherPeerDoesNotEndAPromptThatAwaitsItsAnswer) {
    Getter()->SetUserNameAndPassword("for-the-proxy", "pw");
    UpperLayer upper;
    Getter()->RegisterNotifaction(&upper);
    std::future<Answer> answer = AskAsync("server.test:80\nr", nullptr);
    EXPECT_TRUE(Waiting(answer));
    Getter()->SetUserNameAndPassword("for-the-server", "pw2");
    ASSERT_EQ(std::future_status::ready, answer.wait_for(threadtest::kPatience));
    Answer got = answer.get();
    EXPECT_EQ(1, got.result);
    EXPECT_EQ("for-the-server", got.user);
}

TEST_F(HttpAuthInfoGetter, OnlyTheAskingChannelInterruptsItsPrompt) {
    UpperLayer upper;  // never answers
    Getter()->RegisterNotifaction(&upper);
    // Nothing waits: an interruption posts nothing and leaves the next prompt waiting.
    Channel asking, other;
    Getter()->InterruptGetAuthInfoBlocked(&asking);
    std::future<Answer> answer = AskAsync(kProxyPrompt, &asking);
    EXPECT_TRUE(Waiting(answer));

    Getter()->InterruptGetAuthInfoBlocked(&other);
    EXPECT_TRUE(Waiting(answer));

    Getter()->InterruptGetAuthInfoBlocked(&asking);
    ASSERT_EQ(std::future_status::ready, answer.wait_for(threadtest::kPatience));
    EXPECT_EQ(2, answer.get().result);
    ASSERT_TRUE(WaitUntil([&] { return upper.Count() == 2; }));
    EXPECT_EQ("HttpAuthInfoGetterByUpperLayer_g", upper.topics[0]);
    EXPECT_EQ("HttpAuthInfoGetterByUpperLayer_i", upper.topics[1]);
    EXPECT_EQ("", upper.texts[1]);
}

TEST_F(HttpAuthInfoGetter, APairGivenUnpromptedGoesOnlyToTheUpperLayersProxies) {
    // With their default port filled in.
    CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttps("secure.test");
    Getter()->SetUserNameAndPassword("dave", "pw");
    struct Case {
        const char* show;
        int result;
    } unprompted[] = {
        {kProxyPrompt, 1},
        {"secure.test:80\nr", 1},
        {"proxy.test:3129\nr", 2},
        {"server.test:80\nr", 2},
        {"", 2},
    };
    for (const Case& c : unprompted) EXPECT_EQ(c.result, Ask(c.show, -1).result) << c.show;
    CRtHttpProxyInfoGetterByUpperLayer::Instance()->SetServerHttps("");
}

TEST_F(HttpAuthInfoGetter, APairGivenInAnswerToAPromptGoesToThatPromptsPeerAlone) {
    UpperLayer upper;
    upper.answer = [](const std::string&) { Getter()->SetUserNameAndPassword("erin", "pw2"); };
    Getter()->RegisterNotifaction(&upper);
    EXPECT_EQ(1, AskAsync("server.test:80\nr", nullptr).get().result);
    EXPECT_EQ(1, Ask("server.test:80\nother realm", -1).result);
    EXPECT_EQ(2, Ask(kProxyPrompt, -1).result);
}

}  // namespace

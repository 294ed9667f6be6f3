// Name resolution end to end with the platform's resolver: "localhost" is looked up once on the
// resolver's own task thread for two observers on two task threads, each told once on its own
// thread; then addresses pick the result up from the cache, and at exit the resolver joins its
// thread. The first lookup waits at a gate so that both requests surely meet it.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "support/DnsTestUtil.h"
#include "support/TestHome.h"
#include "util/framework/RtDnsManager.h"
#include "util/framework/RtInetAddr.h"

namespace {
std::mutex s_Mutex;
std::condition_variable s_Cv;
bool s_bGateOpen = false;
int s_nLookups = 0;

int GatedPlatformLookup(const char* aName, int aFamily, hostent* aResult, char* aBuffer,
                        size_t aLength, hostent** aOut, int* aHErrno) {
    {
        std::unique_lock<std::mutex> lock(s_Mutex);
        ++s_nLookups;
        s_Cv.notify_all();
        s_Cv.wait_for(lock, std::chrono::seconds(5), [] { return s_bGateOpen; });
    }
    return ::gethostbyname2_r(aName, aFamily, aResult, aBuffer, aLength, aOut, aHErrno);
}

void OpenGate() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_bGateOpen = true;
    s_Cv.notify_all();
}

int Lookups() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_nLookups;
}
}  // namespace

TEST(DnsE2E, LocalhostIsLookedUpOnceForTwoObserversEachToldOnItsOwnThread) {
    CRtDnsManager::SetResolverForTest(&GatedPlatformLookup);
    CRtDnsManager* manager = CRtDnsManager::Instance();
    ASSERT_NE(nullptr, manager);
    TaskThread first, second;
    RecordingObserver o1, o2;
    std::pair<TaskThread*, RecordingObserver*> listeners[] = {{&first, &o1}, {&second, &o2}};
    for (auto& listener : listeners) {
        listener.first->Run([&] {
            CRtDnsRecord* record = nullptr;
            EXPECT_EQ(10010, manager->AsyncResolve(record, "localhost", listener.second));
        });
    }
    ASSERT_TRUE(WaitUntil([] { return Lookups() == 1; }));
    OpenGate();
    ASSERT_TRUE(WaitUntil([&] { return o1.calls == 1 && o2.calls == 1; }));
    EXPECT_EQ(1, Lookups());
    EXPECT_EQ(0, o1.outcome.load());
    EXPECT_EQ(0, o2.outcome.load());
    EXPECT_TRUE(pthread_equal(o1.thread, first.Get()->GetThreadId()));
    EXPECT_TRUE(pthread_equal(o2.thread, second.Get()->GetThreadId()));

    CRtInetAddr addr;
    EXPECT_EQ(0, addr.Set("localhost:443"));
    EXPECT_EQ("127.0.0.1", addr.GetIpDisplayName());
    EXPECT_EQ(443, addr.GetPort());
    first.Run([] {});
    second.Run([] {});
    EXPECT_EQ(1, o1.calls.load());
    EXPECT_EQ(1, o2.calls.load());

    // Once the resolver's thread is on its next lookup it is done posting to the listeners, so
    // their threads may end.
    CRtDnsRecord* record = nullptr;
    EXPECT_EQ(10010, manager->AsyncResolve(record, "localhost", nullptr, 1));
    EXPECT_TRUE(WaitUntil([] { return Lookups() == 2; }));
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    return RUN_ALL_TESTS();
}

#include "util/framework/RtDnsManager.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "support/DnsTestUtil.h"
#include "support/FakeResolver.h"
#include "support/LogCapture.h"
#include "util/framework/RtDnsRecord.h"

namespace {
unsigned Ip(const char* aDotted) {
    in_addr addr;
    inet_pton(AF_INET, aDotted, &addr);
    return addr.s_addr;
}

// Releases a record handed out with a reference for the caller.
struct RecordRef {
    ~RecordRef() {
        if (p) p->ReleaseReference();
    }
    CRtDnsRecord* p = nullptr;
};

class DnsManager : public ::testing::Test {
protected:
    void SetUp() override {
        manager = CRtDnsManager::Instance();
        ASSERT_NE(nullptr, manager);
        resolver.Add("one.test", {{"10.0.0.1", "10.0.0.2"}, {"alias.test"}});
        resolver.Add("two.test", {{"10.0.0.20"}, {}});
    }

    // A fresh name per test, so that cached results of earlier tests never interfere.
    std::string Fresh(const char* aBase) {
        static int s_nCount = 0;
        std::string name = std::string(aBase) + std::to_string(++s_nCount) + ".test";
        resolver.Add(name, {{"10.1.2.3"}, {}});
        return name;
    }

    // Returns once the DNS thread has gone on to another lookup, so that it is done posting
    // to the listeners of earlier names and their threads may end.
    void SettleDnsThread() {
        std::string name = Fresh("settle");
        CRtDnsRecord* record = nullptr;
        manager->AsyncResolve(record, name);
        EXPECT_TRUE(WaitUntil([&] { return resolver.Calls(name) == 1; }));
    }

    FakeResolver resolver;
    CRtDnsManager* manager = nullptr;
};
}  // namespace

TEST_F(DnsManager, SyncResolveOfLocalhostWithThePlatformResolverGivesTheLoopback) {
    CRtDnsManager::SetResolverForTest(nullptr);
    RecordRef record;
    ASSERT_EQ(0, manager->SyncResolve(record.p, "localhost", 1));
    ASSERT_NE(nullptr, record.p);
    EXPECT_EQ(CRtDnsRecord::RSV_SUCCESS, record.p->GetState());
    EXPECT_EQ(Ip("127.0.0.1"), *record.p->begin());
}

TEST_F(DnsManager, SyncResolveFailsWith20007AndAFailureIsNeverServedFromTheCache) {
    RecordRef record;
    EXPECT_EQ(20007, manager->SyncResolve(record.p, "nohost.test"));
    EXPECT_EQ(nullptr, record.p);
    EXPECT_EQ(20007, manager->SyncResolve(record.p, "nohost.test"));
    EXPECT_EQ(2, resolver.Calls("nohost.test"));

    RecordRef ok;
    ASSERT_EQ(0, manager->SyncResolve(ok.p, "one.test"));
    EXPECT_EQ(Ip("10.0.0.1"), *ok.p->begin());
    RecordRef cached;
    ASSERT_EQ(0, manager->SyncResolve(cached.p, "one.test"));
    EXPECT_EQ(ok.p, cached.p);
    EXPECT_EQ(1, resolver.Calls("one.test"));
}

TEST_F(DnsManager, TwoObserversOnTwoThreadsShareOneLookupAndAreEachToldOnceOnTheirOwnThread) {
    std::string name = Fresh("merge");
    resolver.HoldNext(1);
    TaskThread t1, t2;
    RecordingObserver o1, o2;
    std::pair<TaskThread*, RecordingObserver*> listeners[] = {{&t1, &o1}, {&t2, &o2}};
    for (auto& listener : listeners) {
        listener.first->Run([&] {
            CRtDnsRecord* record = nullptr;
            EXPECT_EQ(10010, manager->AsyncResolve(record, name, listener.second));
        });
    }
    ASSERT_TRUE(resolver.WaitHeld(1));
    resolver.Open();
    ASSERT_TRUE(WaitUntil([&] { return o1.calls == 1 && o2.calls == 1; }));
    EXPECT_EQ(1, resolver.Calls(name));
    EXPECT_EQ(0, o1.outcome.load());
    EXPECT_EQ(0, o2.outcome.load());
    EXPECT_EQ("DnsManager", o1.topic);
    EXPECT_TRUE(pthread_equal(o1.thread, t1.Get()->GetThreadId()));
    EXPECT_TRUE(pthread_equal(o2.thread, t2.Get()->GetThreadId()));
    // The lookup ran on neither of them: on the resolver's own thread.
    EXPECT_FALSE(pthread_equal(resolver.LastLookupThread(), t1.Get()->GetThreadId()));
    t1.Run([] {});
    t2.Run([] {});
    EXPECT_EQ(1, o1.calls.load());
    EXPECT_EQ(1, o2.calls.load());
    EXPECT_EQ(10011, manager->CancelResolve(&o1));

    RecordRef cached;
    ASSERT_EQ(0, manager->AsyncResolve(cached.p, name));
    EXPECT_EQ(Ip("10.1.2.3"), *cached.p->begin());
    SettleDnsThread();
}

TEST_F(DnsManager, AnObserverThatCancelsBeforeTheLookupEndsIsNeverCalled) {
    std::string name = Fresh("cancel");
    resolver.HoldNext(1);
    TaskThread listener;
    RecordingObserver cancelled, kept;
    listener.Run([&] {
        CRtDnsRecord* record = nullptr;
        EXPECT_EQ(10010, manager->AsyncResolve(record, name, &cancelled));
        EXPECT_EQ(10010, manager->AsyncResolve(record, name, &kept));
    });
    ASSERT_TRUE(resolver.WaitHeld(1));
    EXPECT_EQ(0, manager->CancelResolve(&cancelled));
    EXPECT_EQ(10011, manager->CancelResolve(&cancelled));
    resolver.Open();
    ASSERT_TRUE(WaitUntil([&] { return kept.calls == 1; }));
    listener.Run([] {});
    EXPECT_EQ(0, cancelled.calls.load());
    SettleDnsThread();
}

TEST_F(DnsManager, AnObserverRegisteredTwiceKeepsItsFirstNameOnly) {
    std::string first = Fresh("first"), second = Fresh("second");
    resolver.HoldNext(1);
    TaskThread listener;
    RecordingObserver observer;
    LogCapture log;
    listener.Run([&] {
        CRtDnsRecord* record = nullptr;
        EXPECT_EQ(10010, manager->AsyncResolve(record, first, &observer));
        EXPECT_EQ(10010, manager->AsyncResolve(record, second, &observer));
    });
    EXPECT_TRUE(log.InfoHas("CRtDnsManager::TryAddObserver_l, observer already exist."));
    ASSERT_TRUE(resolver.WaitHeld(1));
    resolver.Open();
    ASSERT_TRUE(WaitUntil([&] { return resolver.Calls(second) == 1 && observer.calls == 1; }));
    RecordRef done;
    ASSERT_TRUE(WaitUntil([&] { return manager->AsyncResolve(done.p, second) == 0; }));
    listener.Run([] {});
    EXPECT_EQ(1, observer.calls.load());
    EXPECT_EQ(10011, manager->CancelResolve(&observer));
    SettleDnsThread();
}

TEST_F(DnsManager, AnUnresolvableNameTellsTheResolverErrorAndIsLookedUpAgainNextTime) {
    TaskThread listener;
    RecordingObserver observer;
    listener.Run([&] {
        CRtDnsRecord* record = nullptr;
        EXPECT_EQ(10010, manager->AsyncResolve(record, "missing.test", &observer));
    });
    ASSERT_TRUE(WaitUntil([&] { return observer.calls == 1; }));
    EXPECT_EQ(HOST_NOT_FOUND, observer.outcome.load());
    EXPECT_EQ(1, observer.outcome.load());
    CRtDnsRecord* record = nullptr;
    EXPECT_EQ(10010, manager->AsyncResolve(record, "missing.test"));
    EXPECT_EQ(nullptr, record);
    EXPECT_TRUE(WaitUntil([&] { return resolver.Calls("missing.test") == 2; }));
    SettleDnsThread();
}

TEST_F(DnsManager, BypassingTheCacheLooksUpAgainAndTheNewRecordReplacesTheOld) {
    std::string name = Fresh("bypass");
    RecordRef first;
    ASSERT_EQ(0, manager->SyncResolve(first.p, name));
    CRtDnsRecord* record = nullptr;
    EXPECT_EQ(10010, manager->AsyncResolve(record, name, nullptr, 1));
    ASSERT_TRUE(WaitUntil([&] { return resolver.Calls(name) == 2; }));
    RecordRef second;
    ASSERT_TRUE(WaitUntil([&] {
        if (second.p) second.p->ReleaseReference();
        second.p = nullptr;
        return manager->AsyncResolve(second.p, name) == 0 && second.p != first.p;
    }));
    EXPECT_EQ(CRtDnsRecord::RSV_SUCCESS, first.p->GetState());
}

TEST_F(DnsManager, RefreshDropsTheCachedResultButLeavesHeldRecordsAlone) {
    std::string name = Fresh("refresh");
    RecordRef held;
    ASSERT_EQ(0, manager->SyncResolve(held.p, name));
    EXPECT_EQ(10010, manager->RefreshHost(name));
    ASSERT_TRUE(WaitUntil([&] { return resolver.Calls(name) == 2; }));
    EXPECT_EQ(CRtDnsRecord::RSV_SUCCESS, held.p->GetState());
    EXPECT_EQ(Ip("10.1.2.3"), *held.p->begin());
}

TEST_F(DnsManager, ASyncResolveWhileTheNameIsPendingUsesAFreshRecordAndObserversAreStillTold) {
    std::string name = Fresh("race");
    resolver.HoldNext(1);
    TaskThread listener;
    RecordingObserver observer;
    listener.Run([&] {
        CRtDnsRecord* record = nullptr;
        EXPECT_EQ(10010, manager->AsyncResolve(record, name, &observer));
    });
    ASSERT_TRUE(resolver.WaitHeld(1));
    RecordRef sync;
    EXPECT_EQ(0, manager->SyncResolve(sync.p, name, 1));
    EXPECT_EQ(Ip("10.1.2.3"), *sync.p->begin());
    resolver.Open();
    ASSERT_TRUE(WaitUntil([&] { return observer.calls == 1; }));
    EXPECT_EQ(0, observer.outcome.load());
    EXPECT_EQ(2, resolver.Calls(name));
    SettleDnsThread();
}

TEST_F(DnsManager, AnObserverWithNoThreadToBeToldOnIsRefused) {
    RecordingObserver observer;
    int rv = 0;
    std::thread unregistered([&] {
        CRtDnsRecord* record = nullptr;
        rv = manager->AsyncResolve(record, "one.test", &observer, 1);
    });
    unregistered.join();
    EXPECT_EQ(10008, rv);
    EXPECT_EQ(10011, manager->CancelResolve(&observer));
}

TEST_F(DnsManager, AnAnswerTooLargeForTheRecordKeepsItsNameAndFirstAddressesWithinTheArea) {
    FakeResolver::Answer big;
    for (int i = 0; i < 300; ++i)
        big.addresses.push_back("10.9." + std::to_string(i / 256) + "." + std::to_string(i % 256));
    for (int i = 0; i < 40; ++i) big.aliases.push_back(std::string(60, 'a' + i % 26));
    resolver.Add("big.test", big);
    RecordRef record;
    ASSERT_EQ(0, manager->SyncResolve(record.p, "big.test"));
    const hostent* entry = record.p->GetHostEntry();
    const char* begin = reinterpret_cast<const char*>(entry);
    const char* end = begin + CRtDnsRecord::kHostEntrySize;
    auto inside = [&](const void* p, size_t n) {
        return static_cast<const char*>(p) >= begin && static_cast<const char*>(p) + n <= end;
    };
    ASSERT_TRUE(inside(entry->h_name, strlen(entry->h_name) + 1));
    EXPECT_STREQ("big.test", entry->h_name);
    size_t count = 0;
    for (; entry->h_addr_list[count]; ++count) {
        ASSERT_TRUE(inside(&entry->h_addr_list[count], sizeof(char*)));
        ASSERT_TRUE(inside(entry->h_addr_list[count], 4));
        unsigned ip;
        memcpy(&ip, entry->h_addr_list[count], 4);
        EXPECT_EQ(Ip(big.addresses[count].c_str()), ip);
    }
    EXPECT_GT(count, 50u);
    EXPECT_LT(count, 300u);
    for (size_t i = 0; entry->h_aliases[i]; ++i) {
        ASSERT_TRUE(inside(entry->h_aliases[i], strlen(entry->h_aliases[i]) + 1));
        EXPECT_EQ(big.aliases[i], entry->h_aliases[i]);
    }
    EXPECT_EQ(4, entry->h_length);
    EXPECT_EQ(AF_INET, entry->h_addrtype);
}

TEST_F(DnsManager, AFailedRecordGivesNoAddress) {
    RecordRef record;
    ASSERT_EQ(0, manager->SyncResolve(record.p, "two.test"));
    EXPECT_EQ(Ip("10.0.0.20"), *record.p->begin());
    CRtDnsRecord failed("x.test");
    EXPECT_EQ(0xFFFFFFFFu, *failed.begin());
}

TEST_F(DnsManager, LocalAddressesAreTheResolvedHostName) {
    char host[512] = {};
    ASSERT_EQ(0, gethostname(host, sizeof(host) - 1));
    resolver.Add(host, {{"10.7.7.7"}, {}});
    RecordRef record;
    ASSERT_EQ(0, manager->GetLocalIps(record.p));
    EXPECT_EQ(Ip("10.7.7.7"), *record.p->begin());
}

#include <gtest/gtest.h>

#include <future>

#include "support/DnsTestUtil.h"
#include "support/FakeResolver.h"
#include "util/framework/RtDnsManager.h"
#include "util/framework/RtThreadManager.h"

TEST(DnsShutdown, ShutdownWaitsForARunningLookupJoinsTheThreadAndRefusesLaterLookups) {
    FakeResolver resolver;
    resolver.Add("slow.test", {{"10.5.5.5"}, {}});
    CRtDnsManager* manager = CRtDnsManager::Instance();
    resolver.HoldNext(1);
    CRtDnsRecord* record = nullptr;
    ASSERT_EQ(10010, manager->AsyncResolve(record, "slow.test"));
    ASSERT_TRUE(resolver.WaitHeld(1));
    int dnsType = -1;
    for (int type = 1001; type < 1100 && dnsType < 0; ++type) {
        CRtThread* thread = CRtThreadManager::Instance()->GetThread(type);
        if (thread && pthread_equal(thread->GetThreadId(), resolver.LastLookupThread()))
            dnsType = type;
    }
    ASSERT_GT(dnsType, 0);

    auto shutdown = std::async(std::launch::async, [&] { return manager->Shutdown(); });
    EXPECT_EQ(std::future_status::timeout, shutdown.wait_for(std::chrono::milliseconds(50)));
    resolver.Open();
    ASSERT_EQ(std::future_status::ready, shutdown.wait_for(std::chrono::seconds(5)));
    EXPECT_EQ(0, shutdown.get());
    EXPECT_EQ(nullptr, CRtThreadManager::Instance()->GetThread(dnsType));

    EXPECT_EQ(10001, manager->AsyncResolve(record, "slow.test", nullptr, 1));
    EXPECT_EQ(0, manager->Shutdown());
}

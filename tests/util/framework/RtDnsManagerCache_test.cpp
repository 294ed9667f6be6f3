// In a process of its own: the clock must be fake before the resolver's expiry timer exists.
#include <gtest/gtest.h>

#include "support/DnsTestUtil.h"
#include "support/FakeClock.h"
#include "support/FakeResolver.h"
#include "util/framework/RtDnsManager.h"
#include "util/framework/RtDnsRecord.h"

namespace {
// Lets the network thread, where the expiry timer lives, check its timers at the fake time.
void LetTheNetworkThreadCheckItsTimers() {
    IRtEventQueue* network = CRtThreadManager::Instance()->GetThreadEventQueue(1);
    ASSERT_NE(nullptr, network);
    // The first send wakes the loop; the second returns only after another timer check.
    network->SendEvent(new FunctionEvent([] {}));
    network->SendEvent(new FunctionEvent([] {}));
}

int AsyncResolve(CRtDnsManager* aManager, const char* aName) {
    CRtDnsRecord* record = nullptr;
    int rv = aManager->AsyncResolve(record, aName);
    if (record) record->ReleaseReference();
    return rv;
}
}  // namespace

TEST(DnsCache, AResultLivesBetweenThreeAndSixSecondsOnTheClock) {
    FakeClock clock;
    FakeResolver resolver;
    resolver.Add("cached.test", {{"10.4.4.4"}, {}});
    CRtDnsManager* manager = CRtDnsManager::Instance();
    ASSERT_NE(nullptr, manager);
    LetTheNetworkThreadCheckItsTimers();  // the expiry timer is scheduled now

    EXPECT_EQ(10010, AsyncResolve(manager, "cached.test"));
    ASSERT_TRUE(WaitUntil([&] { return AsyncResolve(manager, "cached.test") == 0; }));
    clock.Advance(CRtTimeValue(2));
    LetTheNetworkThreadCheckItsTimers();
    EXPECT_EQ(0, AsyncResolve(manager, "cached.test"));
    EXPECT_EQ(1, resolver.Calls("cached.test"));

    clock.Advance(CRtTimeValue(5));
    LetTheNetworkThreadCheckItsTimers();
    EXPECT_EQ(10010, AsyncResolve(manager, "cached.test"));
    EXPECT_TRUE(WaitUntil([&] { return resolver.Calls("cached.test") == 2; }));
}

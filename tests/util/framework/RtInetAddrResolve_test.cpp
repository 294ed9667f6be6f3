/*
 * Checks how an address takes a host name: Set answers 10010 until a lookup result is cached, and
 * a later Set of the same text then fills in the address. The lookup finishes apart from the call,
 * so the tests poll with WaitUntil. The first test looks up localhost, the others count lookups
 * with a FakeResolver.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "support/DnsTestUtil.h"
#include "support/FakeResolver.h"
#include "util/framework/RtInetAddr.h"

TEST(InetAddrResolve, AHostNameStaysUnresolvedUntilItsLookupIsCachedThenFillsTheAddress) {
    CRtInetAddr addr;
    EXPECT_EQ(10010, addr.Set("localhost:8080"));
    EXPECT_FALSE(addr.IsResolved());
    EXPECT_EQ("localhost", addr.GetHostName());
    EXPECT_EQ("localhost", addr.GetIpDisplayName());
    EXPECT_EQ(0u, addr.GetIpAddrIn4Bytes());
    EXPECT_EQ(8080, addr.GetPort());

    ASSERT_TRUE(WaitUntil([&] { return addr.Set("localhost:8080") == 0; }));
    EXPECT_TRUE(addr.IsResolved());
    EXPECT_EQ("", addr.GetHostName());
    EXPECT_EQ("127.0.0.1", addr.GetIpDisplayName());
    EXPECT_EQ(8080, addr.GetPort());
}

TEST(InetAddrResolve, AnUnresolvableNameGives10010OnEveryCall) {
    FakeResolver resolver;
    CRtInetAddr addr;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(10010, addr.Set("nowhere.test", 443));
        // The count rises with each Set, so a failed lookup is not kept: the next call asks again.
        ASSERT_TRUE(WaitUntil([&] { return resolver.Calls("nowhere.test") == i; }));
        EXPECT_FALSE(addr.IsResolved());
    }
}

TEST(InetAddrResolve, AThreePartTextIsAHostNameAndUnresolvedAddressesCompareByPortOnly) {
    FakeResolver resolver;
    CRtInetAddr three("1.2.3:80");
    EXPECT_FALSE(three.IsResolved());
    EXPECT_EQ("1.2.3", three.GetHostName());
    CRtInetAddr other("other.test:80");
    EXPECT_TRUE(three == other);
    EXPECT_FALSE(CRtInetAddr("other.test:81") == other);
    EXPECT_TRUE(WaitUntil([&] { return resolver.Calls("1.2.3") == 1; }));
}

// The test ping server over real sockets on 127.0.0.1: a timed echo of what a speed probe
// sends, silence, repeated echoes, and speed records kept instead of echoed.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Common/PingSvrClientPdu/CClientNetSpeedRecordToPingSvr.h"
#include "support/TestPingPeers.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kWaitMs = 2000;
const int kQuietMs = 150;
const std::string kProbe(32, '\0');

long long MsSince(Clock::time_point aStart) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - aStart).count();
}

std::string Encoded(const CClientNetSpeedRecordToPingSvr& aPdu) {
    CRtMessageBlock block(aPdu.GetLength());
    aPdu.Encode(block);
    return block.FlattenChained();
}

}  // namespace

TEST(TestPingServer, EchoesTheProbeAfterItsDelay) {
    for (int delayMs : {0, 80}) {
        TestPingServer server(delayMs);
        TestLoopbackClient client(server.Port());
        ASSERT_TRUE(client.IsConnected());
        Clock::time_point start = Clock::now();
        ASSERT_TRUE(client.Send(kProbe));
        EXPECT_EQ(client.Receive(kProbe.size(), kWaitMs), kProbe) << delayMs;
        EXPECT_GE(MsSince(start), delayMs);
        EXPECT_LT(MsSince(start), delayMs + 1000);
        EXPECT_EQ(server.Echoed(), 1);
    }
}

TEST(TestPingServer, SilentServerReadsAndNeverAnswers) {
    TestPingServer server;
    server.SetSilent(true);
    TestLoopbackClient client(server.Port());
    ASSERT_TRUE(client.Send(kProbe));
    EXPECT_TRUE(client.Receive(1, kQuietMs).empty());
    EXPECT_FALSE(client.PeerClosed());
    EXPECT_EQ(server.Echoed(), 0);
    EXPECT_EQ(server.Connections(), 1);
}

TEST(TestPingServer, RepeatedEchoesComeTheDelayApart) {
    TestPingServer server(60);
    server.SetEchoes(2);
    TestLoopbackClient client(server.Port());
    Clock::time_point start = Clock::now();
    ASSERT_TRUE(client.Send(kProbe));
    // A reader can only be late: the k-th echo is never seen before k delays, while the gap
    // between two reads shrinks whenever the first read is late.
    EXPECT_EQ(client.Receive(kProbe.size(), kWaitMs), kProbe);
    EXPECT_GE(MsSince(start), 60);
    EXPECT_EQ(client.Receive(kProbe.size(), kWaitMs), kProbe);
    EXPECT_GE(MsSince(start), 120);
    EXPECT_EQ(server.Echoed(), 2);
}

TEST(TestPingServer, KeepsSpeedRecordsWithoutEchoingThem) {
    TestPingServer server;
    TestLoopbackClient client(server.Port());
    ASSERT_TRUE(client.Send(kProbe));
    EXPECT_EQ(client.Receive(kProbe.size(), kWaitMs), kProbe);
    ASSERT_TRUE(client.Send(Encoded(CClientNetSpeedRecordToPingSvr("IsFirst|203.0.113.7|42ms"))));
    EXPECT_TRUE(client.Receive(1, kQuietMs).empty());
    // The record was read before the quiet time ended.
    EXPECT_EQ(server.Records(), std::vector<CRtString>{"IsFirst|203.0.113.7|42ms"});
    EXPECT_EQ(server.Echoed(), 1);
}

#include "util/network/RtRudpRoundTrip.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Samples in, the estimate and the two waits out, all in microseconds.
struct Case {
    const char* what;
    long long seedUs;
    std::vector<long long> samplesUs;
    long long smoothedUs, deviationUs, resendUs, overtakenUs;
};

}  // namespace

TEST(RtRudpRoundTrip, SamplesInMicrosecondsGiveTheEstimateAndItsWaits) {
    const Case cases[] = {
        {"the seed alone: three round trips", 100000, {}, 100000, 50000, 300000, 250000},
        {"the first sample replaces the seed", 100000, {400}, 400, 200, 10000, 1000},
        {"a loopback round trip is not rounded to 0", 100000, {80}, 80, 40, 10000, 200},
        {"steady samples: the deviation fades, the resend time keeps its floor",
         100000,
         {300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300},
         300,
         7,
         10000,
         321},
        {"a late sample moves the estimate by an eighth, the deviation by a quarter",
         100000,
         {1000, 9000},
         2000,
         2375,
         11500,
         9125},
        {"a long round trip in its order leaves the overtaken wait with the smoothed one",
         100000,
         {1000, 9000, 1000},
         1875,
         2032,
         10003,
         7971},
        {"a sample longer than the longest counts as the longest",
         100000,
         {5000000},
         1500000,
         750000,
         3000000,
         3000000},
        {"a sample from a clock that went back counts as 0", 100000, {-50}, 0, 0, 10000, 0},
    };
    for (const Case& c : cases) {
        CRtRudpRoundTrip estimate;
        estimate.Seed(c.seedUs);
        for (long long sample : c.samplesUs) estimate.AddSample(sample);
        EXPECT_EQ(c.smoothedUs, estimate.GetSmoothedUs()) << c.what;
        EXPECT_EQ(c.deviationUs, estimate.GetDeviationUs()) << c.what;
        EXPECT_EQ(c.resendUs, estimate.GetResendTimeUs()) << c.what;
        EXPECT_EQ(c.overtakenUs, estimate.GetOvertakenWaitUs()) << c.what;
    }
}

// A path that keeps its order, or a network thread that wakes late and so delays every answer
// alike, may give one long round trip among short ones: it must not hold the overtaken wait,
// which on such a path is the wait of every lost packet, while the late round trip of a packet
// that really was overtaken does.
TEST(RtRudpRoundTrip, OnlyALateRoundTripHoldsTheOvertakenWaitBeyondTheSmoothedOne) {
    for (const bool late : {false, true}) {
        CRtRudpRoundTrip estimate;
        for (int i = 0; i < 16; ++i) estimate.AddSample(1000);
        estimate.AddSample(60000);
        if (late) estimate.AddLateSample(60000, 0);
        for (int i = 0; i < 100; ++i) estimate.AddSample(1000);
        if (late)
            EXPECT_EQ(60000, estimate.GetOvertakenWaitUs());
        else
            EXPECT_LT(estimate.GetOvertakenWaitUs(), 1100);
        EXPECT_EQ(1000, estimate.GetShortestUs()) << "the shortest stays";
    }
}

TEST(RtRudpRoundTrip, TheShortestIsTheSeedUntilASampleComesThenTheLeastOfThem) {
    CRtRudpRoundTrip estimate;
    estimate.Seed(100000);
    EXPECT_EQ(100000, estimate.GetShortestUs());
    for (long long sample : {700LL, 300LL, 900LL}) estimate.AddSample(sample);
    EXPECT_EQ(300, estimate.GetShortestUs());
}

// Where a spread of delays reorders datagrams, the late ones are the rarest, and a fast path
// answers a hundred thousand packets a second: a late packet's round trip must hold the wait for
// some round trips however many answers come meanwhile, or the late ones of the spread's far end
// are taken for lost; yet it must go once the path has stopped reordering.
TEST(RtRudpRoundTrip, ALateRoundTripHoldsTheWaitForSomeRoundTripsHoweverManySamplesCome) {
    CRtRudpRoundTrip estimate;
    for (int i = 0; i < 16; ++i) estimate.AddSample(1000);
    estimate.AddSample(60000);
    estimate.AddLateSample(60000, 0);
    // Twenty thousand answers within two milliseconds: the smoothed round trip is back at 1 ms.
    for (int i = 0; i < 20000; ++i) estimate.AddSample(1000);
    EXPECT_LT(estimate.GetSmoothedUs(), 1100);
    EXPECT_EQ(60000, estimate.GetLatePeakUs());
    EXPECT_EQ(60000, estimate.GetOvertakenWaitUs());
    // Late packets of 2 ms keep coming for two memories of 1 ms round trips; then the long one
    // is gone.
    const long long memoryUs = CRtRudpRoundTrip::kLateMemoryRoundTrips * 1000;
    for (long long t = 2000; t <= 2000 + 2 * memoryUs + 1000; t += 100)
        estimate.AddLateSample(2000, t);
    EXPECT_EQ(2000, estimate.GetLatePeakUs());
    EXPECT_LT(estimate.GetOvertakenWaitUs(), 10000);
}

// A period without a late packet leaves nothing of what came before it; neither does a clock
// set back, which would otherwise hold the late peak until it caught up.
TEST(RtRudpRoundTrip, TheLatePeakForgetsWhatCameBeforeASilenceOrAClockSetBack) {
    const long long memoryUs = CRtRudpRoundTrip::kLateMemoryRoundTrips * 1000;
    for (const long long nextUs : {3 * memoryUs, -1000000LL}) {
        CRtRudpRoundTrip estimate;
        estimate.AddSample(1000);
        EXPECT_EQ(0, estimate.GetLatePeakUs()) << "none yet";
        estimate.AddLateSample(9000, 0);
        estimate.AddLateSample(3000, 10);
        ASSERT_EQ(9000, estimate.GetLatePeakUs());
        estimate.AddLateSample(1500, nextUs);
        EXPECT_EQ(1500, estimate.GetLatePeakUs()) << "next late packet at " << nextUs;
    }
}

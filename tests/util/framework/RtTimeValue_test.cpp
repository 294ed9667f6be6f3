/*
 * Checks a time value made of seconds and microseconds, and the clock reading it offers. Values
 * are kept in one normal form: the microseconds stay below one million in size and never have the
 * opposite sign to the seconds, so comparing seconds first gives the right order. The clock tests
 * swap the time source through a static hook shared by the whole program, so it has to be put back
 * before other code reads the time.
 */
#include "util/h/RtTimeValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>

#include "support/FakeClock.h"

namespace {

struct NormaliseCase {
    long sec;
    int usec;
    long wantSec;
    int wantUsec;
};

TEST(TimeValue, ConstructionNormalisesCarryAndSign) {
    // For {3, -2000001}, two whole seconds come off, leaving 1 s and -1 us; the signs differ, so
    // one more second is borrowed to give 0 s and 999999 us. The negative cases mirror this.
    const NormaliseCase cases[] = {
        {0, 2500000, 2, 500000},   {1, -1, 0, 999999},
        {-1, 1, 0, -999999},       {0, -2500000, -2, -500000},
        {0, 999999, 0, 999999},    {0, 1000000, 1, 0},
        {0, -1000000, -1, 0},      {3, -2000001, 0, 999999},
        {-3, 2000001, 0, -999999}, {5, 0, 5, 0},
        {0, -999999, 0, -999999},  {-2, -1500000, -3, -500000},
    };
    for (const NormaliseCase& c : cases) {
        CRtTimeValue tv(c.sec, c.usec);
        EXPECT_EQ(c.wantSec, tv.GetSec()) << c.sec << "," << c.usec;
        EXPECT_EQ(c.wantUsec, tv.GetUsec()) << c.sec << "," << c.usec;

        CRtTimeValue set;
        set.Set(c.sec, c.usec);
        EXPECT_TRUE(set == tv);
    }
}

TEST(TimeValue, DoubleTruncatesTowardZero) {
    const struct {
        double value;
        long wantSec;
        int wantUsec;
    } cases[] = {{1.5, 1, 500000}, {-0.25, 0, -250000},   {-1.75, -1, -750000},
                 {0.0, 0, 0},      {1e12, 2147483647, 0}, {-1e12, -2147483648L, 0}};
    for (const auto& c : cases) {
        CRtTimeValue tv(c.value);
        EXPECT_EQ(c.wantSec, tv.GetSec()) << c.value;
        EXPECT_EQ(c.wantUsec, tv.GetUsec()) << c.value;
    }
}

TEST(TimeValue, TotalsTruncateTowardZero) {
    EXPECT_EQ(2999, CRtTimeValue(2, 999999).GetTotalInMsec());
    // -1500 us is -1.5 ms and becomes -1, not -2.
    EXPECT_EQ(-1, CRtTimeValue(0, -1500).GetTotalInMsec());
    EXPECT_EQ(2999999, CRtTimeValue(2, 999999).GetTotalInUsec());
    EXPECT_EQ(-1500, CRtTimeValue(0, -1500).GetTotalInUsec());
    EXPECT_EQ(7000, CRtTimeValue(7).GetTotalInMsec());
}

TEST(TimeValue, ArithmeticIsNormalised) {
    CRtTimeValue diff = CRtTimeValue(1, 0) - CRtTimeValue(0, 1);
    EXPECT_EQ(0, diff.GetSec());
    EXPECT_EQ(999999, diff.GetUsec());

    CRtTimeValue sum = CRtTimeValue(0, 600000) + CRtTimeValue(0, 700000);
    EXPECT_TRUE(sum == CRtTimeValue(1, 300000));

    CRtTimeValue acc(0, 999999);
    acc += CRtTimeValue(0, 1);
    EXPECT_TRUE(acc == CRtTimeValue(1));
}

TEST(TimeValue, ComparesSecondsFirstThenMicroseconds) {
    const CRtTimeValue small(1, 999999), big(2, 0), negative(0, -1);
    EXPECT_TRUE(big > small);
    EXPECT_FALSE(small > big);
    EXPECT_TRUE(big >= small && big >= big);
    EXPECT_TRUE(small <= big && small <= small);
    EXPECT_TRUE(small < big);
    EXPECT_TRUE(negative < CRtTimeValue::s_tvZero);
    EXPECT_TRUE(small != big);
    // s_tvMax is the largest normalised value, one microsecond above the value it is compared with
    // here.
    EXPECT_TRUE(CRtTimeValue::s_tvMax > CRtTimeValue(LONG_MAX, 999998));
    EXPECT_EQ(LONG_MAX, CRtTimeValue::s_tvMax.GetSec());
    EXPECT_EQ(999999, CRtTimeValue::s_tvMax.GetUsec());
    EXPECT_TRUE(CRtTimeValue::s_tvZero == CRtTimeValue());
}

TEST(TimeValue, TimevalIsCopiedAndNormalised) {
    timeval tv = {4, 1250000};
    CRtTimeValue value(tv);
    EXPECT_TRUE(value == CRtTimeValue(5, 250000));
}

TEST(TimeValue, FakeClockDrivesTimeOfDayAndUninstallRestoresTheRealClock) {
    timeval real;
    // Read before the fake clock goes in, as a lower bound for the real time expected once it is
    // gone.
    gettimeofday(&real, nullptr);
    {
        FakeClock clock(1000, 250);
        EXPECT_TRUE(CRtTimeValue::GetTimeOfDay() == CRtTimeValue(1000, 250));
        clock.Advance(CRtTimeValue(2, 999800));
        // 250 + 999800 = 1000050 us, which carries one second and leaves 50.
        EXPECT_TRUE(CRtTimeValue::GetTimeOfDay() == CRtTimeValue(1003, 50));
        // A jump of two hours is read twice and still taken.
        clock.Advance(CRtTimeValue(7200));
        EXPECT_TRUE(CRtTimeValue::GetTimeOfDay() == CRtTimeValue(8203, 50));
        clock.Set(42, 7);
        EXPECT_TRUE(CRtTimeValue::GetTimeOfDay() == CRtTimeValue(42, 7));
    }
    CRtTimeValue now = CRtTimeValue::GetTimeOfDay();
    EXPECT_GE(now.GetSec(), static_cast<long>(real.tv_sec));
    EXPECT_LT(now.GetSec(), static_cast<long>(real.tv_sec) + 60);
}

// A scripted clock: each reading takes the next value.
std::deque<long> g_readings;
int g_readCount = 0;
// The last value stays in the queue and is repeated, so extra readings are harmless. The queue
// must hold at least one value, as front() on an empty deque is undefined.
timeval ScriptedClock() {
    ++g_readCount;
    timeval tv = {g_readings.front(), 0};
    if (g_readings.size() > 1) g_readings.pop_front();
    return tv;
}

TEST(TimeValue, ForwardJumpOfMoreThanAnHourIsReadAgain) {
    const struct {
        long previous;
        long first;
        long second;
        long want;
        int wantReads;
    } cases[] = {
        {1000, 4601, 4700, 4700, 2},  // more than 3600 s ahead: the second reading wins
        {1000, 4600, 4700, 4600, 1},  // exactly 3600 s: taken as it is
        {5000, 10, 20, 10, 1},        // backwards: taken as it is
    };
    for (const auto& c : cases) {
        // GetTimeOfDay compares a reading with the one before it, so this first call plants the
        // previous time. With a single scripted value the result is the same even if the clock is
        // read twice.
        g_readings = {c.previous};
        CRtTimeValue::SetClockSourceForTest(&ScriptedClock);
        CRtTimeValue::GetTimeOfDay();
        g_readings = {c.first, c.second};
        // Reset after the planting call, so that only the readings of the call under test are
        // counted.
        g_readCount = 0;
        EXPECT_EQ(c.want, CRtTimeValue::GetTimeOfDay().GetSec()) << c.first;
        EXPECT_EQ(c.wantReads, g_readCount) << c.first;
        CRtTimeValue::SetClockSourceForTest(nullptr);
    }
}

}  // namespace

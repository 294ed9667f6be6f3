/*
 * Checks the tally's arithmetic and both its bounds with invented times, so nothing has to wait.
 */
#include "support/TestConfServerRelays.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;
using Clock = TestConfServerRelays::Clock;

TEST(TestConfServerRelays, CountsEachSecondAndTheLongestGapOfEachPair) {
    TestConfServerRelays relays;
    const Clock::time_point start = Clock::now();
    // The first four fall in second 0, the others in seconds 1 and 2. The gaps are 30, 30, 840,
    // 300 and 900 ms, so the longest ends at 2100.
    for (int at : {0, 30, 60, 900, 1200, 2100}) relays.Note(1, 2, start + milliseconds(at));
    relays.Note(2, 1, start);
    const TestConfServerRelays::Record record = relays.Of(1, 2);
    EXPECT_EQ(6u, record.packets);
    EXPECT_EQ((std::vector<unsigned>{4, 1, 1}), record.perSecond);
    EXPECT_EQ(milliseconds(900), record.largestGap);
    EXPECT_EQ(milliseconds(2100), record.largestGapEnd);
    EXPECT_EQ(1u, relays.Of(2, 1).packets);
    EXPECT_EQ(0u, relays.Of(3, 1).packets);
}

TEST(TestConfServerRelays, RelaysPastTheBoundsAreCountedApart) {
    TestConfServerRelays relays;
    const Clock::time_point start = Clock::now();
    // This makes 257 pairs, one too many; the relay at second 3600 below is the second unrecorded
    // one.
    for (unsigned to = 0; to <= TestConfServerRelays::kMaxPairs; ++to) relays.Note(1, to, start);
    relays.Note(1, 0, start + std::chrono::seconds(TestConfServerRelays::kMaxSeconds));
    EXPECT_EQ(2u, relays.Unrecorded());
    EXPECT_EQ(1u, relays.Of(1, 0).packets);
    EXPECT_EQ(0u, relays.Of(1, TestConfServerRelays::kMaxPairs).packets);
}

}  // namespace

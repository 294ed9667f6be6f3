// The process's budget for partly received bytes: counts only, nothing is allocated.
#include "util/network/RtHeldBytes.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "util/network/RtPeerLimits.h"

namespace {

// Sheds the way a connection does: it closes and holds nothing after.
struct Holder : IRtHeldBytesHolder {
    void ShedHeldBytes() override {
        ++sheds;
        CRtHeldBytes::Instance().Hold(this, 0);
    }
    int sheds = 0;
};

}  // namespace

TEST(HeldBytes, TheLargestHolderShedsOnlyWhenTheTotalPassesTheBound) {
    CRtHeldBytes& budget = CRtHeldBytes::Instance();
    const unsigned limit = RtGetPeerLimits().partialBytes;
    Holder big, middle, small;
    LogCapture log;
    EXPECT_TRUE(budget.Hold(&big, limit / 2));
    EXPECT_TRUE(budget.Hold(&middle, limit / 4));
    EXPECT_TRUE(budget.Hold(&small, limit / 4));
    EXPECT_EQ(limit, budget.GetTotal()) << "the bound itself is allowed";
    EXPECT_EQ(0, big.sheds + middle.sheds + small.sheds);

    // One byte more, from the smallest holder: the largest goes, the others stay.
    EXPECT_TRUE(budget.Hold(&small, limit / 4 + 1));
    EXPECT_EQ(1, big.sheds);
    EXPECT_EQ(0, middle.sheds + small.sheds);
    EXPECT_EQ(limit / 2 + 1, budget.GetTotal());
    EXPECT_TRUE(log.InfoHas("CRtHeldBytes::Hold, partly received bytes beyond the bound"));

    // A holder that grows past everyone else is told to close itself, and is forgotten.
    EXPECT_FALSE(budget.Hold(&middle, limit));
    EXPECT_EQ(0, middle.sheds) << "the caller closes; it is not called back";
    EXPECT_EQ(limit / 4 + 1, budget.GetTotal());

    EXPECT_TRUE(budget.Hold(&small, 0));
    EXPECT_EQ(0u, budget.GetTotal());
}

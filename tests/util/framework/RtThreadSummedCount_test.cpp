// Counts raised on many threads, many of which have ended, add up exactly.
#include "util/h/RtThreadSummedCount.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "util/h/RtMessageBlock.h"

namespace {

// Raises on threads started and ended in waves, with the calling thread raising too: every raise
// is in the sum, and a count's raises are in its own sum only.
TEST(ThreadSummedCount, RaisesOnThreadsThatEndedAndOnLiveOnesAllAddUp) {
    CRtThreadSummedCount& made = CRtMessageBlock::s_block_createcount;
    CRtThreadSummedCount& ended = CRtMessageBlock::s_block_destoycount;
    // Nothing else in this program makes blocks meanwhile.
    const int madeBefore = made.load();
    const int endedBefore = ended.load();
    const int kWaves = 20, kThreads = 8, kRaises = 10000;
    for (int wave = 0; wave < kWaves; ++wave) {
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&] {
                for (int n = 0; n < kRaises; ++n) made.Raise();
                ended.Raise();
            });
        made.Raise();
        for (std::thread& thread : threads) thread.join();
    }
    EXPECT_EQ(madeBefore + kWaves * (kThreads * kRaises + 1), made.load());
    EXPECT_EQ(endedBefore + kWaves * kThreads, ended.load());
    EXPECT_EQ(made.load() - ended.load(), static_cast<int>(made) - static_cast<int>(ended));
}

// A block made on one thread and ended on another, whose thread has ended since: both counts.
TEST(ThreadSummedCount, MessageBlocksCountAcrossThreads) {
    const int madeBefore = CRtMessageBlock::s_block_createcount;
    const int endedBefore = CRtMessageBlock::s_block_destoycount;
    CRtMessageBlock* block = nullptr;
    std::thread([&] { block = new CRtMessageBlock(16); }).join();
    EXPECT_EQ(madeBefore + 1, CRtMessageBlock::s_block_createcount.load());
    EXPECT_EQ(endedBefore, CRtMessageBlock::s_block_destoycount.load());
    delete block;
    EXPECT_EQ(endedBefore + 1, CRtMessageBlock::s_block_destoycount.load());
}

}  // namespace

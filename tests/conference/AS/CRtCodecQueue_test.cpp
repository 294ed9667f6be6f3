/*
 * Checks the frame queue by itself, on one thread and with a local queue per test rather than the
 * shared instance. Put stores a frame together with a small side record, and Read gives both back,
 * oldest first, and removes them. The later tests cover refused writes, buffers that are too
 * small, and how Abort, Start and Reset affect frames already waiting.
 */
#include "conference/AS/CRtCodecQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two ints, so 8 bytes where int has four; the tests rely on that size.
struct Side {
    int reserved;
    int key;
};

bool Put(CRtCodecQueue& aQueue, const std::string& aFrame, int aKey) {
    Side side = {0, aKey};
    return aQueue.Write(reinterpret_cast<unsigned char*>(const_cast<char*>(aFrame.data())),
                        static_cast<int>(aFrame.size()), &side, sizeof(side));
}

}  // namespace

TEST(CRtCodecQueue, FramesComeOutInOrderEachWithItsOwnSideRecord) {
    CRtCodecQueue queue;
    ASSERT_TRUE(Put(queue, "first", 1));
    ASSERT_TRUE(Put(queue, "second!", 0));
    ASSERT_TRUE(Put(queue, "3", 0));
    EXPECT_EQ(3, queue.GetNodeNum());
    const std::vector<std::pair<std::string, int>> expected = {
        {"first", 1}, {"second!", 0}, {"3", 0}};
    for (const auto& want : expected) {
        unsigned char out[64];
        int length = -1, sideLength = -1;
        Side side = {-1, -1};
        ASSERT_TRUE(queue.Read(out, sizeof(out), length, &side, sizeof(side), sideLength));
        EXPECT_EQ(want.first, std::string(reinterpret_cast<char*>(out), length));
        EXPECT_EQ(8, sideLength);
        EXPECT_EQ(0, side.reserved);
        EXPECT_EQ(want.second, side.key);
    }
    unsigned char out[4];
    int length = 0, sideLength = 0;
    // An empty queue makes Read return false at once instead of waiting.
    EXPECT_FALSE(queue.Read(out, sizeof(out), length, nullptr, 0, sideLength));
}

TEST(CRtCodecQueue, WritesWithoutDataOrWithHalfASideRecordAreRefused) {
    CRtCodecQueue queue;
    unsigned char frame[3] = {1, 2, 3};
    Side side = {0, 1};
    EXPECT_FALSE(queue.Write(nullptr, 3, &side, 8));
    EXPECT_FALSE(queue.Write(frame, 0, &side, 8));
    // Pointer and length of the side record must agree: both given, or both absent as in the
    // accepted write below.
    EXPECT_FALSE(queue.Write(frame, 3, nullptr, 8));
    EXPECT_FALSE(queue.Write(frame, 3, &side, 0));
    EXPECT_EQ(0, queue.GetNodeNum());
    EXPECT_TRUE(queue.Write(frame, 3, nullptr, 0));
    EXPECT_EQ(1, queue.GetNodeNum());
}

TEST(CRtCodecQueue, AFrameLongerThanTheCapacityIsCutToIt) {
    CRtCodecQueue queue;
    ASSERT_TRUE(Put(queue, "0123456789", 1));
    unsigned char out[4];
    int length = 0, sideLength = 0;
    Side side = {0, 0};
    // Frame and side record are each cut to their own capacity. The node is removed all the same,
    // so the remaining six bytes can't be read later.
    ASSERT_TRUE(queue.Read(out, sizeof(out), length, &side, 4, sideLength));
    EXPECT_EQ(4, length);
    EXPECT_EQ("0123", std::string(reinterpret_cast<char*>(out), 4));
    EXPECT_EQ(4, sideLength);
    EXPECT_EQ(0, queue.GetNodeNum());
}

TEST(CRtCodecQueue, AbortHoldsTheFramesBackUntilStartAndResetDropsThem) {
    CRtCodecQueue queue;
    ASSERT_TRUE(Put(queue, "a", 1));
    ASSERT_TRUE(Put(queue, "b", 0));
    queue.Abort();
    unsigned char out[4];
    int length = 0, sideLength = 0;
    // Fails although two frames wait; they stay queued and come out after Start.
    EXPECT_FALSE(queue.Read(out, sizeof(out), length, nullptr, 0, sideLength));
    EXPECT_EQ(2, queue.GetNodeNum());
    queue.Start();
    ASSERT_TRUE(queue.Read(out, sizeof(out), length, nullptr, 0, sideLength));
    EXPECT_EQ('a', out[0]);
    queue.Reset();
    EXPECT_EQ(0, queue.GetNodeNum());
    EXPECT_FALSE(queue.Read(nullptr, 4, length, nullptr, 0, sideLength));
}

/*
 * Checks how received and sent video packets are stored until they are popped. A record copies the
 * bytes it is built from, and the queue hands records back oldest first, passing ownership to the
 * caller. Received packets are filtered by channel and capped at 300, while sent ones have no such
 * cap.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "conference/Video/CVideoData.h"
#include "conference/Video/CVideoDataQueue.h"

namespace {

TEST(CVideoData, CopiesItsBytesAndANullOrEmptySourceGivesAnEmptyRecord) {
    std::vector<uint8_t> bytes = {1, 2, 3};
    CVideoData data(bytes.data(), 3, 4);
    bytes[0] = 9;
    ASSERT_EQ(3, data.GetLength());
    EXPECT_EQ(1, data.GetData()[0]);
    EXPECT_EQ(4, data.GetPriority());
    const CVideoData none(nullptr, 3, 0), empty(bytes.data(), 0, 0);
    EXPECT_EQ(nullptr, none.GetData());
    EXPECT_EQ(0, none.GetLength());
    EXPECT_EQ(nullptr, empty.GetData());
}

TEST(CVideoDataQueue, KeepsThe300OldestReceivedPacketsOfItsChannelInOrder) {
    CVideoDataQueue queue(7);
    for (int i = 0; i < 301; ++i) {
        const uint8_t byte = static_cast<uint8_t>(i);
        queue.InsertPacket(7, &byte, 1);
        queue.InsertPacket(8, &byte, 1);  // another channel's packet is not this queue's
    }
    ASSERT_EQ(300, queue.Size());
    // The byte wraps at 256, so packet 256 reads as 0. Had the oldest packet made room for the
    // 301st, the first pop would give 1 instead of 0.
    for (int i = 0; i < 300; ++i) {
        std::unique_ptr<CVideoData> data(queue.PopFrontPacket());
        ASSERT_TRUE(data);
        EXPECT_EQ(static_cast<uint8_t>(i), data->GetData()[0]);
    }
    EXPECT_EQ(nullptr, queue.PopFrontPacket());
}

TEST(CVideoDataQueue, SentPacketsHaveNoLimitAndKeepTheirPriority) {
    CVideoDataQueue queue(0);
    const uint8_t byte = 5;
    for (int i = 0; i < 1000; ++i) queue.InsertRtpPacket(99, &byte, 1, i % 6);
    ASSERT_EQ(1000, queue.Size());
    std::unique_ptr<CVideoData> first(queue.PopFrontPacket());
    std::unique_ptr<CVideoData> second(queue.PopFrontPacket());
    EXPECT_EQ(0, first->GetPriority());
    EXPECT_EQ(1, second->GetPriority());
    // Two of the 1000 packets were popped, so 998 are still queued here.
    queue.ClearAllPacket();
    EXPECT_EQ(0, queue.Size());
}

}  // namespace

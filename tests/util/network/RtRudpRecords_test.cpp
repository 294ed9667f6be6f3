/*
 * Exercises the containers behind the RUDP records: a pool that recycles packets, a ring queue
 * between one writer and one reader, and a window that decides which packet numbers are new. Each
 * queue access is a pair, WriteLock then WriteUnlock or ReadLock then ReadUnlock, and a null from
 * ReadLock means nothing is ready. The window takes the time as an argument, so expiry is tested
 * without waiting.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/LogCapture.h"
#include "util/h/RtMessageBlock.h"
#include "util/network/RtCnRudpPacketPool.h"
#include "util/network/RtRudpPdu.h"
#include "util/network/RtRudpReceiveWindow.h"
#include "util/network/SingleProducerConsumer.h"

TEST(RtRudpPacketPool, RecordsComeBackWithoutPayloadAtPriority2AndNullIsIgnored) {
    CRtRudpPacketPool pool;
    EXPECT_EQ(64u, pool.GetFreeCount());
    RtRudpPacket* packet = pool.New();
    packet->m_priority = 0;
    packet->m_messageNumber = 9;
    // The block lives on the stack, so the packet gets a duplicate chain of its own, which must be
    // gone from the record once it has been through the pool.
    CRtMessageBlock block(3u, "abc", 0, 3);
    packet->m_pData = block.DuplicateChained();
    pool.Delete(packet);
    pool.Delete(nullptr);
    EXPECT_EQ(0, pool.GetOutstandingCount());
    RtRudpPacket* again = pool.New();
    EXPECT_EQ(packet, again) << "the record freed last is handed out first";
    EXPECT_EQ(nullptr, again->m_pData);
    EXPECT_EQ(2, again->m_priority);
    EXPECT_EQ(0, again->m_messageNumber);
    pool.Delete(again);
}

TEST(RtRudpPacketPool, ClearPoolKeepsAtMostTheGivenNumberOfFreeRecords) {
    struct Case {
        // The smaller of the first two numbers stays: 200 free are cut to 128, while 100 free
        // under a limit of 128 are untouched.
        unsigned free, keep, left;
    } cases[] = {{200, 128, 128}, {100, 128, 100}, {64, 0, 0}};
    for (const Case& c : cases) {
        CRtMemoryPoolT<RtRudpPacket> pool("test");
        pool.Preallocate(c.free);
        pool.ClearPool(c.keep);
        EXPECT_EQ(c.left, pool.GetFreeCount()) << c.free << " free, keep " << c.keep;
    }
}

TEST(RtRudpPacketPool, TheDestructorLogsWhatItFreesAndWhatIsStillOut) {
    LogCapture log;
    RtRudpPacket* kept;
    {
        CRtMemoryPoolT<RtRudpPacket> pool("Described");
        pool.Preallocate(3);
        // One of the three records is out when the pool ends, hence size=2 and leak=1; it outlives
        // the pool and is deleted by hand.
        kept = pool.New();
    }
    delete kept;
    EXPECT_TRUE(log.InfoHas("~CRtMemoryPoolT, size=2 desc=Described leak=1"));
}

TEST(SingleProducerConsumer, WritesWithoutReadsGrowTheRingAndAreReadInWriteOrder) {
    SingleProducerConsumer<int> queue;
    EXPECT_EQ(8u, queue.GetRecordCount());
    EXPECT_EQ(nullptr, queue.ReadLock());
    for (int i = 0; i < 100; ++i) {
        *queue.WriteLock() = i;
        queue.WriteUnlock();
    }
    EXPECT_EQ(100u, queue.Size());
    EXPECT_GT(queue.GetRecordCount(), 100u);
    for (int i = 0; i < 100; ++i) {
        int* value = queue.ReadLock();
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(i, *value);
        queue.ReadUnlock();
    }
    EXPECT_EQ(nullptr, queue.ReadLock());
    queue.Clear();
    EXPECT_EQ(8u, queue.GetRecordCount());
    EXPECT_EQ(0u, queue.Size());
}

TEST(SingleProducerConsumer, OneWriterAndOneReaderOnTwoThreadsLoseAndRepeatNothing) {
    SingleProducerConsumer<RtRudpPdu> queue;
    const int kCount = 200000;
    std::thread writer([&] {
        for (int i = 0; i < kCount; ++i) {
            RtRudpPdu* pdu = queue.WriteLock();
            pdu->m_resendLimit = i;
            queue.WriteUnlock();
        }
    });
    int expected = 0;
    // Ends the loop if a record is lost, where the reader would otherwise spin on null for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (expected < kCount && std::chrono::steady_clock::now() < deadline) {
        RtRudpPdu* pdu = queue.ReadLock();
        if (!pdu) continue;
        ASSERT_EQ(expected, pdu->m_resendLimit);
        ++expected;
        queue.ReadUnlock();
    }
    writer.join();
    EXPECT_EQ(kCount, expected);
}

TEST(RtRudpReceiveWindow, NumbersAreNewOnceOldHalfIsDroppedAndHolesExpire) {
    CRtRudpReceiveWindow window;
    unsigned givenUp = 0;
    const long long t = 1000;
    EXPECT_TRUE(window.Accept(0, t, givenUp));
    EXPECT_EQ(1, window.GetBase());
    EXPECT_TRUE(window.Accept(3, t, givenUp));
    EXPECT_EQ(3u, window.GetSize()) << "1 and 2 wait, 3 received";
    EXPECT_FALSE(window.Accept(3, t, givenUp));
    EXPECT_FALSE(window.Accept(0, t, givenUp)) << "behind the base";
    // With the base at 1, number 32769 lies 32768 ahead, half the number range, and counts as old.
    EXPECT_FALSE(window.Accept(static_cast<unsigned short>(1 + 32768), t, givenUp))
        << "the old half";
    EXPECT_TRUE(window.Accept(1, t, givenUp));
    EXPECT_EQ(2, window.GetBase());
    // 2 has waited its ten seconds; 4, a hole only from now on, waits on.
    EXPECT_TRUE(window.Accept(5, t + 10000001, givenUp));
    // Hole 2 is given up and the received 3 is passed with it, so the base stops at 4; the window
    // then spans 4, missing, and 5, received.
    EXPECT_EQ(1u, givenUp);
    EXPECT_EQ(4, window.GetBase());
    EXPECT_EQ(2u, window.GetSize());
}

TEST(RtRudpReceiveWindow, TheBaseWrapsFrom65535To0) {
    CRtRudpReceiveWindow window;
    unsigned givenUp = 0;
    // The cast turns 65536 into 0; the last number is 65545 - 65536 = 9, which leaves the base at
    // 10.
    for (unsigned n = 0; n < 65536 + 10; ++n)
        ASSERT_TRUE(window.Accept(static_cast<unsigned short>(n), 1, givenUp)) << n;
    EXPECT_EQ(10, window.GetBase());
    EXPECT_EQ(0u, givenUp);
}

/*
 * Checks that a sender thread takes packets from the calling thread and passes them to a
 * downstream sink in order, on its own thread. The sink records the packets and the threads they
 * arrive on. Each sender is created with new, started with NewThread, then taken through Stop,
 * Join and Destory in that order.
 */
#include "conference/Video/CVideoEncoderThread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <vector>

#include "support/ProcessThreads.h"
#include "support/RecordingCaptureSink.h"

namespace {

// Notes the thread of every call it passes on.
class ThreadNotingSink : public RecordingCaptureSink {
public:
    // The thread is noted before the packet is passed on, so a packet the base class has recorded
    // already has its thread in the list. The lock is released first and is not held during the
    // base call.
    void SendVideoRtpPacket(const void* data, int length, SCALABILITY_PRIORITY priority) override {
        {
            std::lock_guard<std::mutex> lock(m_threadsMutex);
            m_threads.push_back(pthread_self());
        }
        RecordingCaptureSink::SendVideoRtpPacket(data, length, priority);
    }
    std::vector<pthread_t> Threads() {
        std::lock_guard<std::mutex> lock(m_threadsMutex);
        return m_threads;
    }

private:
    std::mutex m_threadsMutex;
    std::vector<pthread_t> m_threads;
};

TEST(CVideoEncoderThread, SendsEveryPacketInOrderOnItsOwnThreadAndStopsWithoutAThreadLeft) {
    const int threadsBefore = processthreads::Count();
    ThreadNotingSink downstream;
    CVideoEncoderThread* sender = new CVideoEncoderThread(0, &downstream);
    ASSERT_EQ(RT_OK, sender->NewThread());
    constexpr int kPackets = 2000;
    for (int i = 0; i < kPackets; ++i) {
        // The index is split into low and high byte: 1999 becomes 207 and 7, and 207 + 7 * 256
        // gives 1999 again. The array lives for one pass only, so the sender needs its own copy.
        const uint8_t bytes[3] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 0};
        sender->SendVideoRtpPacket(bytes, 3, static_cast<SCALABILITY_PRIORITY>(i % 4));
    }
    // Waiting for all packets before Stop keeps the test independent of what Stop does with
    // packets still queued.
    ASSERT_TRUE(downstream.WaitFor(kPackets));
    const std::vector<SentVideoPacket> packets = downstream.Packets();
    ASSERT_EQ(static_cast<size_t>(kPackets), packets.size());
    for (int i = 0; i < kPackets; ++i) {
        ASSERT_EQ(i, packets[i].bytes[0] | packets[i].bytes[1] << 8) << i;
        EXPECT_EQ(i % 4, packets[i].priority);
    }
    const std::vector<pthread_t> threads = downstream.Threads();
    for (pthread_t t : threads) EXPECT_TRUE(pthread_equal(t, sender->GetThreadId()));
    EXPECT_FALSE(pthread_equal(pthread_self(), sender->GetThreadId()));

    sender->Stop();
    EXPECT_EQ(RT_OK, sender->Join());
    sender->Destory(0);
    EXPECT_TRUE(processthreads::WaitForAtMost(threadsBefore));
}

TEST(CVideoEncoderThread, SendsNothingBeforeItStartsOrAfterItStops) {
    const int threadsBefore = processthreads::Count();
    RecordingCaptureSink downstream;
    // A detached thread's object goes in the handshake of its end and Destory, never with a
    // scope: its thread may still be leaving after Join returned.
    CVideoEncoderThread* sender = new CVideoEncoderThread(0, &downstream);
    const uint8_t byte = 1;
    sender->SendVideoRtpPacket(&byte, 1, SCALABILITY_PRIORITY_0);  // no queue before NewThread
    ASSERT_EQ(RT_OK, sender->NewThread());
    sender->Stop();
    EXPECT_EQ(RT_OK, sender->Join());
    // This comes after Join but before Destory, because the object must still exist to take the
    // call.
    sender->SendVideoRtpPacket(&byte, 1, SCALABILITY_PRIORITY_0);
    sender->Destory(0);
    EXPECT_TRUE(processthreads::WaitForAtMost(threadsBefore));
    EXPECT_TRUE(downstream.Packets().empty());
}

}  // namespace

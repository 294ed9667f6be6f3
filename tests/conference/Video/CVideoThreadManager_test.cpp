#include "conference/Video/CVideoThreadManager.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <string>
#include <vector>

#include "conference/H264Encode/CaptureChannel.h"
#include "conference/Video/CVideoDecoderThread.h"
#include "support/FakeVideoSink.h"
#include "support/LogCapture.h"
#include "support/ProcessThreads.h"
#include "support/RecordingCaptureSink.h"
#include "support/RtpVideoPackets.h"
#include "support/VideoPictures.h"

using Bytes = std::vector<uint8_t>;
using Call = FakeVideoSink::Call;

namespace {

constexpr unsigned long kChannel = 0x01020300;
constexpr int W = 320, H = 240;

// Frames 0 to 92 of a moving picture as the sender packetises them; key frames at 0 and 90.
const std::vector<std::vector<Bytes>>& Frames() {
    static const std::vector<std::vector<Bytes>> frames = [] {
        RecordingCaptureSink sink;
        CaptureChannel channel(&sink);
        channel.Init();
        channel.InitializeEncoder(W, H, 15, 0, 0);
        std::vector<std::vector<Bytes>> all;
        for (int f = 0; f <= 92; ++f) {
            const Bytes picture = videotest::GradientI420(W, H, f);
            channel.OnH264EncodeFrame(picture.data(), W, H);
            std::vector<Bytes> packets;
            for (const SentVideoPacket& p : sink.Take()) packets.push_back(p.bytes);
            all.push_back(packets);
        }
        return all;
    }();
    return frames;
}

class CVideoThreadManagerTest : public ::testing::Test {
protected:
    void Insert(const Bytes& packet, unsigned long channel = kChannel) {
        manager.InsertPacket(channel, packet.data(), static_cast<int>(packet.size()));
    }
    // Whole frames, and the first packet of the frame after the last, which closes it.
    size_t InsertFrames(int first, int last) {
        size_t count = 0;
        for (int f = first; f <= last; ++f)
            for (const Bytes& p : Frames()[f]) Insert(p), ++count;
        Insert(Frames()[last + 1][0]);
        return count + 1;
    }

    FakeVideoSink sink;
    CVideoThreadManager manager;
};

TEST_F(CVideoThreadManagerTest, APacketForAChannelWithoutThreadIsLoggedAndDropped) {
    LogCapture log;
    Insert(Frames()[0][0], 77);
    EXPECT_TRUE(log.InfoHas("Unable to Instert the packet"));
    EXPECT_EQ(nullptr, manager.FindThread(77));
}

TEST_F(CVideoThreadManagerTest, The301stQueuedPacketIsDroppedAndThe300BeforeItComeOutInOrder) {
    manager.NewThread(kChannel, &sink);
    manager.SetHardDecoder(kChannel, true);
    // One packet per frame, each its own timestamp: every packet closes the frame before it.
    auto packet = [](int i) {
        return rtpvideo::Packet(static_cast<uint16_t>(i), 1000 + 6000 * i,
                                {0x41, static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)});
    };
    sink.CloseGate();
    Insert(packet(0));
    Insert(packet(1));
    ASSERT_TRUE(sink.WaitUntilBlocked());  // the thread now holds frame 0 at the sink
    for (int i = 2; i <= 302; ++i) Insert(packet(i));
    sink.OpenGate();
    ASSERT_TRUE(sink.WaitForCount(Call::kData, 301));  // frames 0..300
    Insert(packet(303));
    Insert(packet(304));
    ASSERT_TRUE(sink.WaitForCount(Call::kData, 303));

    std::vector<int> delivered;
    for (const Call& c : sink.Calls())
        if (c.kind == Call::kData) delivered.push_back(c.bytes.at(5) | c.bytes.at(6) << 8);
    std::vector<int> expected;
    for (int i = 0; i <= 301; ++i) expected.push_back(i);
    expected.push_back(303);  // 302 was the one too many
    EXPECT_EQ(expected, delivered);
}

TEST_F(CVideoThreadManagerTest, AfterAPauseOnlyASequenceParameterSetLetsPacketsThroughAgain) {
    manager.NewThread(kChannel, &sink);
    InsertFrames(0, 9);
    ASSERT_TRUE(sink.WaitForCount(Call::kData, 10));
    EXPECT_EQ(1u, sink.Count(Call::kSize));

    manager.StopThread(kChannel);
    InsertFrames(10, 11);  // dropped on arrival while paused
    manager.NewThread(kChannel, &sink);
    size_t inserted = InsertFrames(12, 30);
    Insert(rtpvideo::Packet(5000, 999999, {0x41, 0x00}));  // too short to be a key frame
    // Had they passed, the P frames would redeliver the last picture; the key frame comes
    // through, and closes the frame that was open at the pause.
    inserted += InsertFrames(90, 91);
    ASSERT_LT(inserted, 300u);
    ASSERT_TRUE(sink.WaitForCount(Call::kData, 13));

    const std::vector<Call> calls = sink.Calls();
    std::vector<Call::Kind> kinds;
    for (const Call& c : calls) kinds.push_back(c.kind);
    std::vector<Call::Kind> expected(1, Call::kSize);
    expected.insert(expected.end(), 10, Call::kData);
    expected.push_back(Call::kSize);
    expected.insert(expected.end(), 3, Call::kData);
    EXPECT_EQ(expected, kinds);
    for (const Call& c : calls) {
        EXPECT_EQ(kChannel, c.channel);
        if (c.kind == Call::kSize) {
            EXPECT_EQ(std::make_pair(W, H), std::make_pair(c.width, c.height));
        } else {
            EXPECT_EQ(static_cast<size_t>(W * H * 3), c.bytes.size());
        }
    }
}

TEST_F(CVideoThreadManagerTest, AFreshThreadTakesPFramesWithoutKeyFrameAsDecoderErrors) {
    manager.NewThread(kChannel, &sink);
    InsertFrames(12, 30);
    InsertFrames(90, 91);
    ASSERT_TRUE(sink.WaitForCount(Call::kData, 2));
    const std::vector<Call> calls = sink.Calls();
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ(Call::kSize, calls[0].kind);
    CVideoDecoderThread* thread = manager.FindThread(kChannel);
    ASSERT_NE(nullptr, thread);
    for (const Call& c : calls) EXPECT_TRUE(pthread_equal(c.thread, thread->GetThreadId()));
}

TEST_F(CVideoThreadManagerTest, KillAllThreadLeavesNoThreadAndNothingReachesTheSinkAfterwards) {
    const int threadsBefore = processthreads::Count();
    for (unsigned long channel : {kChannel, kChannel + 0x100, 0xFF000000ul}) {
        manager.NewThread(channel, &sink);
        for (int f = 0; f <= 3; ++f)
            for (const Bytes& p : Frames()[f]) Insert(p, channel);
    }
    ASSERT_TRUE(sink.WaitForCount(Call::kData, 1));
    manager.KillAllThread();
    EXPECT_EQ(nullptr, manager.FindThread(kChannel));
    ASSERT_TRUE(processthreads::WaitForAtMost(threadsBefore));
    const size_t callsAfterKill = sink.Calls().size();
    Insert(Frames()[4][0]);
    EXPECT_EQ(callsAfterKill, sink.Calls().size());
}

TEST_F(CVideoThreadManagerTest, KillAllThreadDoesNotWaitForeverForAThreadHeldInTheSink) {
    const int threadsBefore = processthreads::Count();
    manager.NewThread(kChannel, &sink);
    sink.CloseGate();
    InsertFrames(0, 1);
    ASSERT_TRUE(sink.WaitUntilBlocked());
    // The thread waits for the sink as a picture hand-over waits for the thread that tears
    // the manager down; the teardown must go on, and the thread end on its own afterwards.
    manager.KillAllThread();
    EXPECT_EQ(nullptr, manager.FindThread(kChannel));
    sink.OpenGate();
    EXPECT_TRUE(sink.WaitUntilReleased());
    EXPECT_TRUE(processthreads::WaitForAtMost(threadsBefore));
}

}  // namespace

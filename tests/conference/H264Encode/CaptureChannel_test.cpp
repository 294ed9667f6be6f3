#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "conference/H264Encode/CaptureChannel.h"
#include "support/RecordingCaptureSink.h"
#include "support/VideoPictures.h"

namespace {

constexpr uint8_t kIdrHeaderNri3 = 0x65;

// A unit of `length` bytes, start code included, with a counting pattern behind the header.
std::vector<uint8_t> Unit(int length, uint8_t header = kIdrHeaderNri3) {
    std::vector<uint8_t> unit(length);
    unit[3] = 1;
    unit[4] = header;
    for (int i = 5; i < length; ++i) unit[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return unit;
}

class CaptureChannelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(1, channel.Init()); }

    RecordingCaptureSink sink;
    CaptureChannel channel{&sink};
};

struct FragmentCase {
    int unitLength;
    std::vector<int> carried;  // bytes of the unit each packet carries; one entry: single unit
};

class CaptureChannelFragments : public CaptureChannelTest,
                                public ::testing::WithParamInterface<FragmentCase> {};

TEST_P(CaptureChannelFragments, SplitsAUnitAsSingleOrFuaPacketsThatRebuildIt) {
    const FragmentCase& c = GetParam();
    const std::vector<uint8_t> unit = Unit(c.unitLength);
    channel.OnH264StreamPacketAndSend(unit.data(), c.unitLength, true, 0, 0);
    const std::vector<SentVideoPacket> packets = sink.Packets();
    ASSERT_EQ(c.carried.size(), packets.size());
    if (c.carried.size() == 1) {
        EXPECT_EQ(std::vector<uint8_t>(unit.begin() + 4, unit.end()), packets[0].Payload());
        EXPECT_TRUE(packets[0].Marker());
        return;
    }
    std::vector<uint8_t> rebuilt{unit[4]};
    for (size_t j = 0; j < packets.size(); ++j) {
        const std::vector<uint8_t> payload = packets[j].Payload();
        ASSERT_EQ(c.carried[j] + 2, static_cast<int>(payload.size())) << j;
        EXPECT_EQ(0x60 | 28, payload[0]);  // NRI of the unit, type FU-A
        const uint8_t expectedHeader = (j == 0 ? 0x80 : 0) |
                                       (j + 1 == packets.size() ? 0x40 : 0) | (unit[4] & 0x1F);
        EXPECT_EQ(expectedHeader, payload[1]) << j;
        EXPECT_EQ(j + 1 == packets.size(), packets[j].Marker()) << j;
        rebuilt.insert(rebuilt.end(), payload.begin() + 2, payload.end());
    }
    EXPECT_EQ(std::vector<uint8_t>(unit.begin() + 4, unit.end()), rebuilt);
}

std::vector<int> TwentyThousand() {
    std::vector<int> carried(18, 1054);
    carried.push_back(1023);
    return carried;
}

INSTANTIATE_TEST_SUITE_P(Sizes, CaptureChannelFragments,
                         ::testing::Values(FragmentCase{1067, {1063}},
                                           FragmentCase{1068, {530, 533}},
                                           FragmentCase{1069, {534, 530}},
                                           FragmentCase{20000, TwentyThousand()},
                                           FragmentCase{5, {1}}),
                         [](const ::testing::TestParamInfo<FragmentCase>& info) {
                             return "Unit" + std::to_string(info.param.unitLength);
                         });

TEST(CaptureChannelLayout, EveryUnitUpTo4MBSplitsIntoBoundedFourByteAlignedFragments) {
    const int m = CaptureChannel::MAX_FUA_PAYLOAD_LEN;
    for (int unitLength = 1068; unitLength <= 4 * 1024 * 1024; ++unitLength) {
        const int data = unitLength - 5;
        const CaptureChannel::FuaLayout layout = CaptureChannel::LayoutFua(data);
        const int last = data - (layout.count - 1) * layout.chunk;
        if (layout.count < 2 || layout.chunk + 2 > m || (layout.chunk + 2) % 4 != 0 ||
            last < 1 || last + 2 > m) {
            FAIL() << "unit " << unitLength << ": " << layout.count << " x " << layout.chunk
                   << ", last " << last;
        }
    }
}

TEST_F(CaptureChannelTest, ALargestUnitGoesOutInFragmentsThatAddUpToIt) {
    const int length = 4 * 1024 * 1024;
    const std::vector<uint8_t> unit = Unit(length);
    channel.OnH264StreamPacketAndSend(unit.data(), length, true, 0, 0);
    size_t total = 1;
    for (const SentVideoPacket& p : sink.Packets()) {
        ASSERT_LE(p.Payload().size(), 1063u);
        total += p.Payload().size() - 2;
    }
    EXPECT_EQ(static_cast<size_t>(length - 4), total);
}

TEST_F(CaptureChannelTest, EncodedFramesStartAt1000AdvanceByTheFrameStepAndMarkTheirLastPacket) {
    ASSERT_EQ(1, channel.InitializeEncoder(640, 480, 15, 0, 0));
    uint32_t expectedStamp = 1000;
    uint16_t expectedSequence = 1000;
    for (int frame = 0; frame < 4; ++frame) {
        if (frame == 2) {
            // Another size is dropped and leaves the timestamp alone.
            const std::vector<uint8_t> other = videotest::GradientI420(320, 240, frame);
            channel.OnH264EncodeFrame(other.data(), 320, 240);
            EXPECT_TRUE(sink.Packets().empty());
        }
        const std::vector<uint8_t> picture = videotest::GradientI420(640, 480, frame);
        channel.OnH264EncodeFrame(picture.data(), 640, 480);
        expectedStamp += 6000;
        const std::vector<SentVideoPacket> packets = sink.Take();
        ASSERT_FALSE(packets.empty());
        for (size_t i = 0; i < packets.size(); ++i) {
            EXPECT_EQ(2, packets[i].Version());
            EXPECT_EQ(98, packets[i].PayloadType());
            EXPECT_EQ(100u, packets[i].Ssrc());
            EXPECT_EQ(expectedStamp, packets[i].Timestamp());
            EXPECT_EQ(expectedSequence++, packets[i].Sequence());
            EXPECT_EQ(i + 1 == packets.size(), packets[i].Marker());
        }
    }
}

TEST_F(CaptureChannelTest, WithoutEncoderNothingIsSentAndAStreamWithoutRateStepsAt25Fps) {
    EXPECT_EQ(-1, channel.InitializeEncoder(1921, 480, 15, 0, 0));
    unsigned char kind = 0;
    unsigned char* pointers[2] = {};
    int lengths[2] = {};
    EXPECT_EQ(0, channel.Encode(videotest::GradientI420(640, 480, 0).data(), pointers, lengths,
                                kind));

    CaptureChannel fresh(&sink);
    ASSERT_EQ(1, fresh.Init());
    // Two units in one buffer go out as one unit under the first unit's header.
    std::vector<uint8_t> stream = {0, 0, 0, 1, 0x67, 1, 2, 3, 0, 0, 0, 1, 0x68, 4};
    fresh.OnH264StreamPacketAndSend(stream.data(), static_cast<int>(stream.size()), true, 0, 0);
    const std::vector<SentVideoPacket> packets = sink.Take();
    ASSERT_EQ(1u, packets.size());
    EXPECT_EQ(std::vector<uint8_t>(stream.begin() + 4, stream.end()), packets[0].Payload());
    EXPECT_EQ(1000u + 3600u, packets[0].Timestamp());
    EXPECT_EQ(1000, packets[0].Sequence());

    // A buffer with nothing behind its start code sends nothing but still takes its time slot.
    fresh.OnH264StreamPacketAndSend(stream.data(), 4, false, 0, 0);
    EXPECT_TRUE(sink.Take().empty());
    fresh.OnH264StreamPacketAndSend(stream.data(), 6, false, 0, 0);
    EXPECT_EQ(1000u + 3 * 3600u, sink.Take().at(0).Timestamp());
}

struct PriorityCase {
    const char* name;
    std::vector<uint8_t> firstHeaders;  // the first unit header of each frame in turn
    std::vector<int> priorities;
};

class CaptureChannelPriority : public CaptureChannelTest,
                               public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(CaptureChannelPriority, FollowsTheNriOfEachFramesFirstUnit) {
    const PriorityCase& c = GetParam();
    for (size_t i = 0; i < c.firstHeaders.size(); ++i) {
        const std::vector<uint8_t> unit = Unit(40, c.firstHeaders[i]);
        channel.OnH264StreamPacketAndSend(unit.data(), 40, false, 0, 0);
        const std::vector<SentVideoPacket> packets = sink.Take();
        ASSERT_EQ(1u, packets.size());
        EXPECT_EQ(c.priorities[i], packets[0].priority) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CaptureChannelPriority,
    ::testing::Values(PriorityCase{"Nri1TwiceGivesZero", {0x21, 0x21, 0x21}, {1, 0, 0}},
                      PriorityCase{"Nri3Kept", {0x65, 0x61, 0x61}, {3, 3, 3}},
                      PriorityCase{"Nri1AfterOtherIsKept", {0x21, 0x41, 0x21, 0x21}, {1, 2, 1, 0}},
                      PriorityCase{"Nri0", {0x01, 0x01}, {0, 0}}),
    [](const ::testing::TestParamInfo<PriorityCase>& info) { return std::string(info.param.name); });

TEST_F(CaptureChannelTest, SendTo323GivesPriorityFiveToEveryPacket) {
    ASSERT_EQ(1, channel.InitializeEncoder(640, 480, 15, 0, 1));
    for (int frame = 0; frame < 3; ++frame) {
        const std::vector<uint8_t> picture = videotest::GradientI420(640, 480, frame);
        channel.OnH264EncodeFrame(picture.data(), 640, 480);
    }
    const std::vector<SentVideoPacket> packets = sink.Packets();
    ASSERT_FALSE(packets.empty());
    for (const SentVideoPacket& p : packets) EXPECT_EQ(SCALABILITY_PRIORITY_SEND_TO_323, p.priority);
}

TEST(VideoPacket, PayloadSetterAndAppenderKeepWithin2000Bytes) {
    VideoPacket packet;
    std::vector<uint8_t> bytes(2001, 9);
    packet.SetPayloadPtr(bytes.data(), 10);
    packet.SetPayloadPtr(bytes.data(), 2001);
    EXPECT_EQ(10u, packet.GetPayloadLength());
    packet.AddData(bytes.data(), 1990);
    EXPECT_EQ(2000u, packet.GetPayloadLength());
    packet.AddData(bytes.data(), 1);
    packet.AddData(nullptr, 5);
    EXPECT_EQ(2000u, packet.GetPayloadLength());
}

}  // namespace

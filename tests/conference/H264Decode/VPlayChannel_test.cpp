/*
 * Checks how received RTP packets are joined back into H.264 frames, both as a raw stream and as
 * decoded pictures. Sent() runs the sending channel once and encodes the same pictures with a
 * second encoder, which gives the packets to feed and the bytes they must turn back into. A frame
 * is handed out only when a packet with another timestamp arrives, so a test that wants the last
 * frame has to feed one packet more. Hand-made packets then cover loss, sequence wrap, the packet
 * limit and headers that are cut short.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "conference/H264Decode/VPlayChannel.h"
#include "conference/H264Encode/CaptureChannel.h"
#include "support/FfmpegCli.h"
#include "support/H264TestCodec.h"
#include "support/RecordingCaptureSink.h"
#include "support/RtpVideoPackets.h"
#include "support/TestHome.h"
#include "support/VideoPictures.h"

using rtpvideo::Packet;
using rtpvideo::Payload;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr int W = 640, H = 480, kFrames = 60;
constexpr uint32_t T = 7000;

// Sixty frames of a moving picture as the sender makes them, with the units the same encoder
// settings give, frame by frame.
struct SentStream {
    // Comes from the reference encoder and not from the packets, so it is an independent
    // expectation for the rebuilt bytes.
    std::vector<Bytes> frames;         // each frame's units, concatenated
    std::vector<SentVideoPacket> packets;
    std::vector<size_t> firstPacket;  // index of each frame's first packet
};

const SentStream& Sent() {
    // Built on the first call and kept for the whole run, because encoding sixty frames twice is
    // slow. Tests get a const reference and cannot disturb each other through it.
    static const SentStream sent = [] {
        SentStream s;
        RecordingCaptureSink sink;
        CaptureChannel channel(&sink);
        channel.Init();
        channel.InitializeEncoder(W, H, 15, 0, 0);
        CBrenH264Encoder reference;
        // Takes the channel's own parameters, so it has to follow InitializeEncoder. With equal
        // settings and equal pictures both encoders give the same bytes.
        reference.Initialize(channel.GetCodecParam(), 0);
        for (int f = 0; f < kFrames; ++f) {
            const Bytes picture = videotest::GradientI420(W, H, f);
            // Noted before the frame is sent, so the count so far is the index of the packet that
            // comes next. If frame 0 made 12 packets, frame 1 starts at index 12.
            s.firstPacket.push_back(sink.Packets().size());
            channel.OnH264EncodeFrame(picture.data(), W, H);
            s.frames.push_back(h264test::Encode(reference, picture).Stream());
        }
        s.packets = sink.Packets();
        return s;
    }();
    return sent;
}

// The packet that closes the last frame: no payload, the next timestamp.
Bytes Closing(const SentStream& s) {
    // 6000 is one frame at 15 frames a second on the 90 kHz RTP video clock. The sequence number 0
    // does not continue the stream; the new timestamp is what closes the frame.
    return Packet(0, s.packets.back().Timestamp() + 6000, {});
}

class VPlayChannelTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running on a channel that did not start.
    void SetUp() override { ASSERT_EQ(1, play.Init(300, 300)); }

    // Hardware path: the frame a packet closes, or nothing.
    bool Feed(const Bytes& packet, Bytes* frame = nullptr) {
        tagH264VideoData out;
        if (!play.ReceivePacketAndGetOneFrameStream(packet.data(), static_cast<int>(packet.size()),
                                                    out))
            return false;
        // Copied at once, so the caller's bytes do not depend on out, which ends with this call.
        if (frame) frame->assign(out.data, out.data + out.length);
        return true;
    }

    VPlayChannel play;
};

TEST_F(VPlayChannelTest, UndecodedPathGivesBackExactlyTheEncodersUnitsWhenTheNextFrameStarts) {
    const SentStream& s = Sent();
    ASSERT_EQ(static_cast<size_t>(kFrames), s.frames.size());
    std::vector<Bytes> rebuilt;
    for (size_t i = 0; i < s.packets.size(); ++i) {
        Bytes frame;
        const bool closed = Feed(s.packets[i].bytes, &frame);
        // A frame's first packet closes the frame before it. Packet 0 also opens a frame but has
        // nothing to close, hence i > 0.
        const bool opensFrame =
            i > 0 && std::find(s.firstPacket.begin(), s.firstPacket.end(), i) != s.firstPacket.end();
        // Compares both ways: a frame given too early fails just like one that is late or missing.
        ASSERT_EQ(opensFrame, closed) << "packet " << i;
        if (closed) rebuilt.push_back(frame);
    }
    Bytes last;
    ASSERT_TRUE(Feed(Closing(s), &last));
    rebuilt.push_back(last);
    ASSERT_EQ(s.frames.size(), rebuilt.size());
    for (size_t f = 0; f < rebuilt.size(); ++f) EXPECT_EQ(s.frames[f], rebuilt[f]) << "frame " << f;
}

TEST_F(VPlayChannelTest, TheCommandLineDecoderTakesTheRebuiltStreamLikeTheEncodersStream) {
    TestHome scratch;
    const SentStream& s = Sent();
    Bytes encoded, rebuilt;
    for (const Bytes& f : s.frames) encoded.insert(encoded.end(), f.begin(), f.end());
    for (const SentVideoPacket& p : s.packets) {
        Bytes frame;
        if (Feed(p.bytes, &frame)) rebuilt.insert(rebuilt.end(), frame.begin(), frame.end());
    }
    Bytes last;
    ASSERT_TRUE(Feed(Closing(s), &last));
    rebuilt.insert(rebuilt.end(), last.begin(), last.end());
    // The encoder's own stream goes through the same checks, so a failure named "encoded" points
    // at the encoder and one only in "rebuilt" at the packet handling.
    for (const auto& [name, bytes] : {std::make_pair("encoded", encoded),
                                      std::make_pair("rebuilt", rebuilt)}) {
        const std::string path = scratch.Path() + "/" + name + ".h264";
        videotest::WriteFile(path, bytes);
        const ffmpegcli::Result decoded = ffmpegcli::DecodeToNull(path);
        EXPECT_EQ(0, decoded.status) << name;
        // ffmpeg can conceal stream errors and still exit with 0, so its output has to be empty
        // too.
        EXPECT_EQ("", decoded.output) << name;
        EXPECT_EQ("640,480,60", ffmpegcli::ProbeFramesAndSize(path)) << name;
    }
}

TEST_F(VPlayChannelTest, DecodedPathGivesRgbPicturesOfTheSentSizeOneFrameLate) {
    const SentStream& s = Sent();
    int pictures = 0;
    for (const SentVideoPacket& p : s.packets) {
        tagH264VideoData out;
        // A zero result means that this packet completed no picture, which is the normal case
        // inside a frame.
        if (!play.ReceivePacket(p.bytes.data(), static_cast<int>(p.bytes.size()), out)) continue;
        ASSERT_EQ(W, out.width);
        ASSERT_EQ(H, out.height);
        ASSERT_EQ(W * H * 3, out.length);
        ++pictures;
    }
    // No closing packet is fed here, so the sixtieth frame stays open and 59 pictures come out.
    EXPECT_EQ(kFrames - 1, pictures);
}

TEST_F(VPlayChannelTest, AFrameThatFailsToDecodeDeliversThePreviousPictureAgain) {
    const SentStream& s = Sent();
    tagH264VideoData out;
    Bytes first;
    // The bound is inclusive: packet firstPacket[1] belongs to frame 1, and its timestamp is what
    // releases the picture of frame 0.
    for (size_t i = 0; i <= s.firstPacket[1]; ++i) {
        const Bytes& b = s.packets[i].bytes;
        if (play.ReceivePacket(b.data(), static_cast<int>(b.size()), out))
            first.assign(out.data, out.data + out.length);
    }
    ASSERT_EQ(static_cast<size_t>(W * H * 3), first.size());
    // Frame 1 is replaced by junk under its timestamp; the next frame's first packet closes it.
    VPlayChannel other;
    // A second channel is needed because play has already taken a real packet of frame 1.
    ASSERT_EQ(1, other.Init(300, 300));
    // Stops one packet short of the loop above, so frame 0 is collected but still open.
    for (size_t i = 0; i < s.firstPacket[1]; ++i) {
        const Bytes& b = s.packets[i].bytes;
        other.ReceivePacket(b.data(), static_cast<int>(b.size()), out);
    }
    const uint32_t junkStamp = s.packets[s.firstPacket[1]].Timestamp();
    // 0x41 is a NAL header of type 1 (0x41 & 0x1F), so the junk counts as a single slice. Its
    // timestamp closes frame 0, which is why this call already returns 1.
    const Bytes junk = Packet(5000, junkStamp, Payload({0x41}, 300, 0xEE));
    ASSERT_EQ(1, other.ReceivePacket(junk.data(), static_cast<int>(junk.size()), out));
    const Bytes next = Packet(5001, junkStamp + 6000, Payload({0x41}, 300, 0x11));
    // Closes the junk frame. The result is still 1, with the old picture, so a caller cannot tell
    // a repeat from a new picture by the return value.
    ASSERT_EQ(1, other.ReceivePacket(next.data(), static_cast<int>(next.size()), out));
    EXPECT_EQ(first, Bytes(out.data, out.data + out.length));
}

struct LossCase {
    const char* name;
    std::vector<std::pair<uint16_t, Bytes>> packets;  // sequence and payload, timestamp T
    Bytes expected;                                    // the rebuilt frame
};

// Expected in front of every rebuilt unit, since RTP payloads carry none.
const Bytes kStart = {0, 0, 0, 1};
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<LossCase> LossCases() {
    // The fragments start from different fill values, so a lost, repeated or swapped one shows up
    // in the compared bytes.
    const Bytes a = Payload({}, 20, 0x10), b = Payload({}, 20, 0x30), c = Payload({}, 20, 0x50),
                d = Payload({}, 20, 0x70);
    const Bytes s1 = Payload({0x41}, 8, 1), s2 = Payload({0x41}, 8, 2), s3 = Payload({0x41}, 8, 3);
    // 0x7C is an FU-A indicator: type 28 with the two importance bits set. The FU header after it
    // holds 0x80 for the first fragment, 0x40 for the last and the unit type in the low five bits,
    // so 0x85, 0x05 and 0x45 are start, middle and end of a type 5 unit. The rebuilt NAL header
    // joins the two: (0x7C & 0xE0) | 5 = 0x65.
    const uint8_t fu = 0x60 | 28;
    // A gap inside a fragmented unit ends it at the last fragment before the gap: with 10, 11 and
    // 13, fragment 13 is dropped although it arrived. Single units are independent, so losing 6
    // leaves 5 and 7 whole. From 65535 to 0 is no gap. A lone indicator byte has no FU header and
    // is skipped, as are types 24 (0x18), 0 and 29 (0x1D). Indicator and FU header without data
    // still open the unit, and the next fragment fills it.
    return {
        {"FragmentsTenElevenThirteenKeepTenAndEleven",
         {{10, Cat({{fu, 0x85}, a})}, {11, Cat({{fu, 0x05}, b})}, {13, Cat({{fu, 0x45}, d})}},
         Cat({kStart, {0x65}, a, b})},
        {"LossInTheMiddleCutsTheRestOfTheUnit",
         {{10, Cat({{fu, 0x85}, a})}, {12, Cat({{fu, 0x05}, c})}, {13, Cat({{fu, 0x45}, d})}},
         Cat({kStart, {0x65}, a})},
        {"SequenceWrapIsContinuous",
         {{65534, Cat({{fu, 0x85}, a})}, {65535, Cat({{fu, 0x05}, b})}, {0, Cat({{fu, 0x05}, c})},
          {1, Cat({{fu, 0x45}, d})}},
         Cat({kStart, {0x65}, a, b, c, d})},
        {"ALostSingleUnitIsMissing",
         {{5, s1}, {7, s3}},
         Cat({kStart, s1, kStart, s3})},
        {"SingleUnitsAndAFragmentedUnitInOrder",
         {{5, s1}, {6, s2}, {7, Cat({{fu, 0x85}, a})}, {8, Cat({{fu, 0x45}, b})}, {9, s3}},
         Cat({kStart, s1, kStart, s2, kStart, {0x65}, a, b, kStart, s3})},
        {"EmptyOneByteFuaAndOtherKindsAreLeftOut",
         {{5, s1}, {6, {}}, {7, {fu}}, {8, Payload({0x18}, 8, 9)}, {9, Payload({0x00}, 4, 9)},
          {10, Payload({0x1D}, 4, 9)}, {11, s2}},
         Cat({kStart, s1, kStart, s2})},
        {"AnFuaOfTwoBytesStartsAnEmptyUnit",
         {{5, {fu, 0x85}}, {6, Cat({{fu, 0x45}, a})}},
         Cat({kStart, {0x65}, a})},
    };
}

class VPlayChannelLoss : public VPlayChannelTest,
                         public ::testing::WithParamInterface<LossCase> {};

TEST_P(VPlayChannelLoss, RebuildsWhatArrivedOfTheFrame) {
    // All packets share timestamp T, so none of them may hand out a frame, whatever is lost
    // between them.
    for (const auto& [sequence, payload] : GetParam().packets)
        ASSERT_FALSE(Feed(Packet(sequence, T, payload)));
    Bytes frame;
    // Only the timestamp closes the frame; sequence 100 follows none of the rows. The payload
    // belongs to the next frame and must not appear in this one.
    ASSERT_TRUE(Feed(Packet(100, T + 6000, Payload({0x41}, 4, 0)), &frame));
    EXPECT_EQ(GetParam().expected, frame);
}

INSTANTIATE_TEST_SUITE_P(Cases, VPlayChannelLoss, ::testing::ValuesIn(LossCases()),
                         [](const ::testing::TestParamInfo<LossCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(VPlayChannelTest, AFrameOfMoreThan500PacketsKeepsItsFirst500Intact) {
    Bytes expected;
    for (int i = 0; i < 700; ++i) {
        // The index is stored low byte first, so unit 300 carries 0x2C 0x01 and every unit
        // differs. An overwritten or shifted one would be noticed.
        const Bytes unit = {0x41, static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 0x5A};
        if (i < 500) expected.insert(expected.end(), kStart.begin(), kStart.end());
        if (i < 500) expected.insert(expected.end(), unit.begin(), unit.end());
        // Packets past the limit are refused quietly: they neither close the frame nor push out
        // what is held.
        ASSERT_FALSE(Feed(Packet(static_cast<uint16_t>(i), T, unit)));
    }
    Bytes frame;
    ASSERT_TRUE(Feed(Packet(700, T + 6000, Payload({0x41}, 4, 0)), &frame));
    EXPECT_EQ(expected, frame);
}

TEST_F(VPlayChannelTest, PacketsShorterThanTheirHeaderAreDroppedUnread) {
    const Bytes s1 = Payload({0x41}, 8, 1);
    ASSERT_FALSE(Feed(Packet(5, T, s1)));
    Bytes withCsrcs = Packet(6, T + 6000, Payload({0x41}, 4, 2));
    withCsrcs[0] = 0x80 | 3;  // three CSRCs announce a 24-byte header in 17 bytes
    // Nine words after the four-byte extension header would make a header of 12 + 4 + 36 = 52
    // bytes in a packet of 16.
    Bytes withExtension = Packet(7, T + 6000, {0xBE, 0xDE, 0x00, 0x09});
    withExtension[0] = 0x90;  // an extension of 9 words that is not there
    // The empty packet and the one of 11 bytes fall short of the fixed 12-byte header, the other
    // two of the length their own fields announce.
    const std::vector<Bytes> shortOnes = {{}, Bytes(11, 0x80), withCsrcs, withExtension};
    for (const Bytes& b : shortOnes) {
        tagH264VideoData out;
        // Two of these carry T + 6000. Acting on that timestamp would close the open frame, so
        // both paths must return 0 before using it.
        EXPECT_EQ(0, play.ReceivePacketAndGetOneFrameStream(b.data(), static_cast<int>(b.size()),
                                                           out));
        EXPECT_EQ(0, play.ReceivePacket(b.data(), static_cast<int>(b.size()), out));
    }
    Bytes frame;
    // The unit sent before the short packets must still come out, alone and complete.
    ASSERT_TRUE(Feed(Packet(8, T + 6000, Payload({0x41}, 4, 0)), &frame));
    EXPECT_EQ(Cat({kStart, s1}), frame);
}

}  // namespace

// The local video's way out: which frames pass the gate, when the encoder is set up again,
// and how the sender thread's packets are stamped and flagged for the session.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Common/apppdu/CBrenAVCPduVideoData.h"
#include "conference/rtppac/RTPHeader.h"
#include "support/LogCapture.h"
#include "support/ThreadTestUtil.h"
#include "support/VideoManagerFixture.h"
#include "support/VideoPictures.h"

namespace {

using namespace videotest;

// Pushes frames and ready-made packets into the manager and looks at what reaches the recording
// session. Frames are encoded and sent on another thread, so these tests wait for packets or for a
// quiet spell before they count. The stamping tests call SendVideoRtpPacket directly and can read
// the result at once. Encoder set-ups are not visible from outside and are counted through their
// log line.
size_t Occurrences(const std::string& aText, const std::string& aWhat) {
    size_t count = 0;
    for (size_t at = aText.find(aWhat); at != std::string::npos; at = aText.find(aWhat, at + 1))
        ++count;
    return count;
}

// An enrolled manager with its local channel known and the own video initialised.
struct Sender : EnrolledManager {
    // The local channel must be known before frames are sent, and Forget comes last so that packet
    // counts start at zero.
    Sender() {
        Add(kChannel, kOwn, 0);
        manager.InitializeMyVideo(640, 480, 30);
        Forget();
    }
    size_t Packets() { return session.SentData().size(); }
    bool WaitPackets(size_t aAtLeast) {
        return threadtest::WaitUntil([&] { return Packets() >= aAtLeast; },
                                     std::chrono::seconds(20));
    }
    // Frames were handled when the sender thread has nothing more to give for a while.
    size_t SettledPackets() {
        size_t last = Packets();
        // Ends at the first 50 ms without a new packet. Twenty rounds cap the wait at about a
        // second if packets keep coming, and the last count seen is returned.
        for (int i = 0; i < 20; ++i) {
            threadtest::WaitUntil([&] { return Packets() != last; }, std::chrono::milliseconds(50));
            if (Packets() == last) break;
            last = Packets();
        }
        return last;
    }
    // A negative aLength means the true picture size. Another value changes only the length passed
    // on; the buffer keeps the whole picture, so a wrong length never points past its end.
    void Frame(int aWidth, int aHeight, int aLength = -1) {
        const std::vector<uint8_t> picture =
            GradientI420(std::max(aWidth, 2), std::max(aHeight, 2), 0);
        std::vector<uint8_t> bytes(std::max<size_t>(picture.size(), 16));
        std::copy(picture.begin(), picture.end(), bytes.begin());
        manager.SendMyVideoData(bytes.data(), aLength < 0 ? int(picture.size()) : aLength, false,
                                aWidth, aHeight, false);
    }
};

TEST(CVideoManagerSend, TheGatePassesRawPicturesUpTo640By480AndEveryEncodedStream) {
    Sender s;
    s.Frame(641, 480);
    s.Frame(1280, 720);
    // One byte short: 640 * 480 * 3 / 2 is 460800, and 460799 is passed.
    s.Frame(640, 480, 640 * 480 * 3 / 2 - 1);  // a picture short of its chroma is refused
    EXPECT_EQ(0u, s.SettledPackets());

    s.Frame(640, 480);
    ASSERT_TRUE(s.WaitPackets(1));
    // Waits for the raw frame's packets to run out, so that a late one cannot be taken for the
    // encoded frame's.
    const size_t afterRaw = s.SettledPackets();

    // A frame encoded elsewhere passes whatever its size.
    const std::vector<uint8_t> stream = {0, 0, 0, 1, 0x65, 0x88, 0x84, 0x00, 0x33, 0xFF};
    s.manager.SendMyVideoData(stream.data(), int(stream.size()), true, 1280, 720, true);
    ASSERT_TRUE(s.WaitPackets(afterRaw + 1));
}

TEST(CVideoManagerSend, ClosedOwnVideoDropsFramesSilentlyUntilOpenedAgain) {
    Sender s;
    s.manager.CloseMyVideo();
    // Started after CloseMyVideo so that only the dropped frame could write the line that must be
    // absent.
    LogCapture log;
    s.Frame(320, 240);
    EXPECT_EQ(0u, s.SettledPackets());
    EXPECT_FALSE(log.InfoHas("CVideoManager::SendMyVideoData"));
    s.manager.OpenMyVideo();
    s.Frame(320, 240);
    EXPECT_TRUE(s.WaitPackets(1));
}

TEST(CVideoManagerSend, TheEncoderIsSetUpAgainOnlyWhenAskedOrWhenTheSizeChanges) {
    Sender s;
    LogCapture log;
    // Stops right after "width=", so it matches a set-up of any size; appending "320,height=240"
    // narrows it to one.
    const std::string kSetUp = "22CVideoManager::SendMyVideoData IsLocalChannel, width=";
    s.Frame(640, 480);  // the size InitializeMyVideo kept, yet the first frame sets up
    s.Frame(640, 480);
    EXPECT_EQ(1u, Occurrences(log.Info(), kSetUp));
    s.Frame(320, 240);
    EXPECT_EQ(1u, Occurrences(log.Info(), kSetUp + "320,height=240"));
    EXPECT_EQ(2u, Occurrences(log.Info(), kSetUp));
    s.manager.EXchange(320, 240);  // the kept size: nothing
    // The new size becomes the kept one, so the 176x144 frame that follows finds no change and the
    // count stays at 2.
    s.manager.EXchange(176, 144);  // sets up at once, with no log line
    s.Frame(176, 144);
    EXPECT_EQ(2u, Occurrences(log.Info(), kSetUp));
    // Opening asks for a new set-up even though the size is still 176x144, which takes the count
    // to 3.
    s.manager.OpenMyVideo();
    s.Frame(176, 144);
    EXPECT_EQ(3u, Occurrences(log.Info(), kSetUp));
    EXPECT_TRUE(s.WaitPackets(1));
}

TEST(CVideoManagerSend, PacketsCarryTheLocalChannelAsSsrcAndDestinationWithTheirFlag) {
    struct Case {
        SCALABILITY_PRIORITY priority;
        unsigned flag;
    };
    const Case cases[] = {{SCALABILITY_PRIORITY_0, 9},
                          {SCALABILITY_PRIORITY_1, 6},
                          {SCALABILITY_PRIORITY_2, 10},
                          {SCALABILITY_PRIORITY_3, 7},
                          {SCALABILITY_PRIORITY_SEND_TO_323, 8}};
    Sender s;
    // A 12-byte RTP header and one payload byte: payload type 98, sequence number and timestamp
    // 1000 (0x03E8), SSRC 100. The SSRC differs from kChannel, so the check below shows that it
    // was replaced.
    std::vector<uint8_t> packet = {0x80, 98, 0x03, 0xE8, 0, 0, 0x03, 0xE8, 0, 0, 0, 100, 0x65};
    const std::vector<uint8_t> original = packet;
    for (const Case& c : cases) {
        s.session.Forget();
        s.manager.SendVideoRtpPacket(packet.data(), int(packet.size()), c.priority);
        const std::vector<RecordingSessionClient::Sent> sent = s.session.SentData();
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(c.flag, sent[0].flag) << c.priority;
        EXPECT_EQ(DP_HIGH, sent[0].priority);
        EXPECT_EQ(kChannel, sent[0].destination.GetBuffer());
        // One PDU type byte goes in front of the packet: 1 + 13 = 14 bytes.
        ASSERT_EQ(1 + packet.size(), sent[0].bytes.size());
        EXPECT_EQ(14, static_cast<uint8_t>(sent[0].bytes[0]));
        std::string body = sent[0].bytes.substr(1);
        // The view points into body, which therefore has to outlive it.
        RTPHeader view(reinterpret_cast<unsigned char*>(&body[0]), int(body.size()));
        EXPECT_EQ(kChannel, view.get_sync_source());
    }
    // The SSRC must be written into a copy, since the same buffer is sent again for the next
    // priority.
    EXPECT_EQ(original, packet);  // the sender thread's bytes are left alone
}

TEST(CVideoManagerSend, BeforeTheLocalChannelIsKnownPacketsGoToTheEmptyIdWithSsrcZero) {
    EnrolledManager m;
    std::vector<uint8_t> packet = {0x80, 98, 0, 1, 0, 0, 0, 1, 0, 0, 0, 100, 0x41};
    m.manager.SendVideoRtpPacket(packet.data(), int(packet.size()), SCALABILITY_PRIORITY_1);
    const std::vector<RecordingSessionClient::Sent> sent = m.session.SentData();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0u, sent[0].destination.GetBuffer());
    std::string body = sent[0].bytes.substr(1);
    RTPHeader view(reinterpret_cast<unsigned char*>(&body[0]), int(body.size()));
    // The packet came in with SSRC 100, so 0 shows that the field is overwritten even when there
    // is no channel id to put there.
    EXPECT_EQ(0u, view.get_sync_source());
}

}  // namespace

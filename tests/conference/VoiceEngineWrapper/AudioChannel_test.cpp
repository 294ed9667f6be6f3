/*
 * Checks what AudioChannel makes of one received RTP packet. Payload type 110 is decoded from
 * speex into a new L16 packet of type 108, with sequence number, SSRC and marker carried over;
 * other types come back as the caller's own buffer. The channel numbers its decoded packets
 * itself, 320 samples apart from 0, so results depend on the packets seen before; gtest builds a
 * new fixture, and thus a new channel, for each test. Input comes from a real CSpeexEncoder, which
 * lets the decoded sound be judged by its pitch.
 */
#include "conference/VoiceEngineWrapper/AudioChannel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "conference/VoiceEngineWrapper/CSpeexEncoder.h"
#include "support/SpeexWire.h"
#include "support/ToneAnalysis.h"

namespace {

// A speex wideband packet of payload type 110 holding `frames` 20 ms frames of the tone.
std::vector<unsigned char> SpeexPacket(CSpeexEncoder& encoder, size_t from, bool marker,
                                       unsigned timestamp, int frames = 1) {
    // A plain 12-byte header: version 2, sequence 0x1234, big-endian timestamp, SSRC 1 2 3 4. With
    // the marker the second byte is 0x80 | 110 = 0xEE.
    std::vector<unsigned char> packet = {0x80,
                                         static_cast<unsigned char>((marker ? 0x80 : 0) | 110),
                                         0x12,
                                         0x34,
                                         static_cast<unsigned char>(timestamp >> 24),
                                         static_cast<unsigned char>(timestamp >> 16),
                                         static_cast<unsigned char>(timestamp >> 8),
                                         static_cast<unsigned char>(timestamp),
                                         1,
                                         2,
                                         3,
                                         4};
    for (int f = 0; f < frames; ++f) {
        // Frame f starts 320 samples after the one before it, so the tone runs on without a jump.
        std::vector<unsigned char> be = speexwire::TonePayload(from + 320 * f, 320);
        // TonePayload gives big-endian samples but the encoder reads host-order ones, so the bytes
        // are joined: 0x03 0xE8 becomes 1000.
        std::vector<int16_t> host(320);
        for (size_t i = 0; i < 320; ++i)
            host[i] = static_cast<int16_t>((be[2 * i] << 8) | be[2 * i + 1]);
        unsigned char* out = nullptr;
        unsigned long length = 0;
        // EXPECT rather than ASSERT, since gtest's fatal checks work only in functions returning
        // void. 640 is 320 samples of two bytes.
        EXPECT_TRUE(
            encoder.Encode(reinterpret_cast<unsigned char*>(host.data()), 640, out, length));
        // The encoded bytes are copied before the next Encode, so the packet does not rely on the
        // encoder's buffer lasting.
        packet.insert(packet.end(), out, out + length);
    }
    return packet;
}

class AudioChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 16000 Hz selects the 320-sample frames that SpeexPacket feeds in.
        _SpeexEncConfig config = {16000, 8, 6};
        ASSERT_TRUE(m_encoder.Create(&config));
    }
    CSpeexEncoder m_encoder;
    AudioChannel m_channel{3};
};

TEST_F(AudioChannelTest, OtherPayloadTypesPassAsTheVeryBytes) {
    for (int type : {0, 8, 103, 108, 120, 13}) {
        unsigned char packet[40] = {0x80, static_cast<unsigned char>(type)};
        unsigned char* out = nullptr;
        int length = 0;
        ASSERT_TRUE(m_channel.ProcessOnReceivePacket(packet, sizeof(packet), out, length));
        // Comparing the pointers shows that the packet was neither copied nor rewritten elsewhere.
        EXPECT_EQ(out, packet);
        EXPECT_EQ(length, 40);
    }
}

TEST_F(AudioChannelTest, SpeexBecomesL16WithItsOwnTimestampsAndTheMarkerKept) {
    struct Row {
        bool marker;
        unsigned receivedTimestamp;
        unsigned char typeByte;
        unsigned timestamp;
    };
    // 0xEC is the marker bit plus 108, and 0x6C is 108 alone. The received timestamps jump about
    // on purpose: none of them may show in the output, which counts 0, 320, 640.
    const Row rows[] = {
        {true, 777777, 0xEC, 0}, {false, 5, 0x6C, 320}, {false, 0xFFFFFFF0, 0x6C, 640}};
    std::vector<int16_t> decoded;
    size_t at = 0;
    for (const Row& row : rows) {
        std::vector<unsigned char> packet =
            SpeexPacket(m_encoder, at, row.marker, row.receivedTimestamp);
        at += 320;
        unsigned char* out = nullptr;
        int length = 0;
        ASSERT_TRUE(m_channel.ProcessOnReceivePacket(packet.data(), packet.size(), out, length));
        // 12 header bytes and 320 samples of two bytes each.
        ASSERT_EQ(length, 652);
        EXPECT_NE(out, packet.data());
        EXPECT_EQ(out[0], 0x80);
        EXPECT_EQ(out[1], row.typeByte);
        EXPECT_EQ(speexwire::Sequence(out), 0x1234u);
        EXPECT_EQ(speexwire::Timestamp(out), row.timestamp);
        EXPECT_EQ(std::memcmp(out + 8, "\x01\x02\x03\x04", 4), 0);
        for (int i = 0; i < 320; ++i)
            decoded.push_back(static_cast<int16_t>((out[12 + 2 * i] << 8) | out[13 + 2 * i]));
    }
    // The first frame is left out, because the codec is still starting up there.
    EXPECT_NEAR(toneanalysis::Frequency(decoded, 320, 640, 16000, 400, 480), 440.0, 5.0);
}

TEST_F(AudioChannelTest, AnEmptySpeexPacketFailsYetItsTimestampIsSpent) {
    // A header with no payload at all.
    unsigned char empty[12] = {0x80, 110};
    unsigned char* out = nullptr;
    int length = 0;
    EXPECT_FALSE(m_channel.ProcessOnReceivePacket(empty, sizeof(empty), out, length));
    std::vector<unsigned char> packet = SpeexPacket(m_encoder, 0, false, 0);
    ASSERT_TRUE(m_channel.ProcessOnReceivePacket(packet.data(), packet.size(), out, length));
    // 320 and not 0: the failed packet used up its place, so a lost payload leaves a gap in time
    // instead of pulling later sound forward.
    EXPECT_EQ(speexwire::Timestamp(out), 320u);
}

TEST_F(AudioChannelTest, OnlyTheFirstOfTwoFramesIsDecoded) {
    std::vector<unsigned char> packet = SpeexPacket(m_encoder, 0, false, 0, 2);
    unsigned char* out = nullptr;
    int length = 0;
    ASSERT_TRUE(m_channel.ProcessOnReceivePacket(packet.data(), packet.size(), out, length));
    // Two decoded frames would make 12 + 1280 = 1292 bytes.
    EXPECT_EQ(length, 652);
}

TEST_F(AudioChannelTest, HeadersThatDoNotFitAreDropped) {
    struct Row {
        const char* what;
        std::vector<unsigned char> packet;
    };
    // In the third row 0x8F announces 15 CSRC entries, so the header would need 12 + 60 = 72 of 16
    // bytes. In the fourth 0x90 announces an extension whose length of 9 words needs 36 bytes
    // after byte 16, where the packet ends.
    const Row rows[] = {
        {"one byte", {0x80}},
        {"shorter than a header", {0x80, 110, 0, 1, 0, 0, 0, 0, 1, 2}},
        {"CSRC list past the end", {0x8F, 110, 0, 1, 0, 0, 0, 0, 1, 2, 3, 4, 9, 9, 9, 9}},
        {"extension past the end", {0x90, 110, 0, 1, 0, 0, 0, 0, 1, 2, 3, 4, 0xBE, 0xDE, 0, 9}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<unsigned char> copy = row.packet;  // exactly sized, so ASan sees over-reads
        unsigned char* out = nullptr;
        int length = 0;
        EXPECT_FALSE(m_channel.ProcessOnReceivePacket(copy.data(), copy.size(), out, length));
    }
}

TEST_F(AudioChannelTest, GarbageSpeexGivesFalseOrAWholePacketNeverMore) {
    std::vector<unsigned char> packet(12 + 200);
    packet[0] = 0x80;
    packet[1] = 110;
    for (int round = 0; round < 200; ++round) {
        // The filling is computed, not random, so a failing round can be repeated exactly.
        for (size_t i = 12; i < packet.size(); ++i)
            packet[i] = static_cast<unsigned char>(i * 31 + round * 7);
        unsigned char* out = nullptr;
        int length = 0;
        // Payload lengths run from 1 to 200, so the longest packet is 212 bytes, just the size of
        // the vector.
        if (m_channel.ProcessOnReceivePacket(packet.data(), 12 + (round % 200) + 1, out, length)) {
            EXPECT_EQ(length, 652);
        }
    }
}

}  // namespace

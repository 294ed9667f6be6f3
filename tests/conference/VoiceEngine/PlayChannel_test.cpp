/*
 * Hand-built RTP packets go into a play channel, and the tests check the blocks of 160 samples it
 * gives back and the lines it logs. No thread or clock takes part: a test calls Receive for a
 * packet and GetBlock for a turn of playout, so the order of these calls alone decides what is
 * late or lost. The fixture's trace is handed to the channel and passes each message to a
 * recorder, which lets a test count log lines. The expected sound is the same generated tone the
 * packets were cut from.
 */
#include "conference/VoiceEngine/PlayChannel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "conference/VoiceEngine/EngineTrace.h"
#include "support/ToneAnalysis.h"

namespace {

class RecordingTrace : public voe::TraceCallback {
public:
    void Print(voe::TraceLevel, const char* message, int length) override {
        // The length given bounds the copy, so the stored line does not depend on a terminator
        // after the message.
        lines.emplace_back(message, length);
    }
    std::vector<std::string> lines;
};

class PlayChannelTest : public ::testing::Test {
protected:
    void SetUp() override { m_trace.SetCallback(&m_lines); }

    // An L16 packet of `samples` samples of the 1 kHz tone, from sample `from`.
    static std::vector<uint8_t> L16(uint16_t sequence, size_t from, size_t samples = 160,
                                    int payloadType = 108) {
        // 0x80 is RTP version 2 without padding, extension or CSRC entries, which makes the header
        // exactly 12 bytes. The timestamp stays zero in every packet built here, so only the
        // sequence number tells them apart in time.
        std::vector<uint8_t> packet = {0x80,
                                       static_cast<uint8_t>(payloadType),
                                       static_cast<uint8_t>(sequence >> 8),
                                       static_cast<uint8_t>(sequence),
                                       0,
                                       0,
                                       0,
                                       0,
                                       9,
                                       9,
                                       9,
                                       9};
        // The tone is generated from sample 0 each time and then cut, so that neighbouring packets
        // join in phase: packet 2 of a stream takes samples 320 to 479.
        std::vector<int16_t> tone = toneanalysis::Tone(1000, 16000, from + samples, 10000);
        for (size_t i = from; i < from + samples; ++i) {
            // L16 is big-endian. The cast to unsigned comes before the shift so that a negative
            // sample is split by its bits: -2 becomes 0xFF, 0xFE.
            packet.push_back(static_cast<uint8_t>(static_cast<uint16_t>(tone[i]) >> 8));
            packet.push_back(static_cast<uint8_t>(tone[i]));
        }
        return packet;
    }

    bool Receive(const std::vector<uint8_t>& packet) {
        return m_channel->ReceivePacket(packet.data(), packet.size());
    }

    // Members are constructed in the order declared, so the trace has to stand before the channel
    // that is built from it.
    voe::EngineTrace m_trace;
    RecordingTrace m_lines;
    std::unique_ptr<voe::PlayChannel> m_channel = std::make_unique<voe::PlayChannel>(4, m_trace);
};

TEST_F(PlayChannelTest, PlaysWhatArrivesAndConcealsWhatIsLost) {
    int16_t block[160];
    // Before the first packet there is nothing to play or conceal, which the channel reports as
    // false.
    EXPECT_FALSE(m_channel->GetBlock(block));
    std::vector<int16_t> played;
    for (uint16_t s = 0; s < 50; ++s) {
        if (s != 20) Receive(L16(s, s * 160u));  // one lost
        ASSERT_TRUE(m_channel->GetBlock(block));
        played.insert(played.end(), block, block + 160);
    }
    EXPECT_NEAR(toneanalysis::Frequency(played, 0, played.size(), 16000, 950, 1050), 1000, 1.0);
    // A lost packet left as silence would show here as a gap in the half second played.
    EXPECT_EQ(toneanalysis::LongestGap(played, 0, played.size(), 16000), 0u);
}

// A second of playout with a packet lost gets one line saying what the jitter buffer did in it;
// seconds played whole get none.
TEST_F(PlayChannelTest, ASecondNotPlayedWholeIsLoggedWithWhatTheBufferDid) {
    int16_t block[160];
    // At 16 kHz, 300 turns of 160 samples are three seconds. Packet 150 is missing from the middle
    // one, which leaves it 99 packets in turn and one lost.
    for (uint16_t s = 0; s < 300; ++s) {
        if (s != 150) Receive(L16(s, s * 160u));
        ASSERT_TRUE(m_channel->GetBlock(block));
    }
    ASSERT_EQ(m_lines.lines.size(), 1u);
    const std::string& line = m_lines.lines[0];
    EXPECT_EQ(line.rfind("PlayChannel: channel 4 did not play the last second whole: ", 0), 0u)
        << line;
    for (const char* figure : {"99 packets in turn", " 1 lost", " 0 late", "target 1 packets"})
        EXPECT_NE(line.find(figure), std::string::npos) << figure << " in " << line;
}

TEST_F(PlayChannelTest, UnknownPayloadTypesAreDroppedWithOneLinePerChannel) {
    // Two unknown types arrive five times each, yet one line is expected, naming the first of
    // them: the limit holds for the channel, not for each type.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Receive(L16(i, 0, 160, 77)));
        EXPECT_FALSE(Receive(L16(i, 0, 160, 101)));
    }
    // iSAC and iLBC are codecs of the table: taken, and nothing logged.
    EXPECT_TRUE(Receive(L16(5, 0, 160, 103)));
    EXPECT_TRUE(Receive(L16(6, 0, 160, 102)));
    ASSERT_EQ(m_lines.lines.size(), 1u);
    EXPECT_EQ(m_lines.lines[0], "PlayChannel: channel 4 drops unknown payload type 77");
    voe::PlayChannel other(5, m_trace);
    std::vector<uint8_t> unknown = L16(1, 0, 160, 101);
    // Channel 4 has already logged its line on the same trace, so a second line shows that channel
    // 5 keeps its own count.
    other.ReceivePacket(unknown.data(), unknown.size());
    EXPECT_EQ(m_lines.lines.size(), 2u);
}

TEST_F(PlayChannelTest, ComfortNoiseFillsTheSilenceAtItsLevel) {
    int16_t block[160];
    Receive(L16(0, 0));
    ASSERT_TRUE(m_channel->GetBlock(block));
    std::vector<uint8_t> noise = {0x80, 98, 0, 1, 0, 0, 0, 0, 9, 9, 9, 9, 40};  // -40 dBov
    EXPECT_TRUE(Receive(noise));
    std::vector<int16_t> played;
    // A single noise packet has to fill all 20 turns, 200 ms, with no further packet arriving.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(m_channel->GetBlock(block));
        played.insert(played.end(), block, block + 160);
    }
    double e = 0;
    for (int16_t s : played) e += double(s) * s;
    // The level is the RMS against full scale: -40 dBov is a hundredth of 32768, an RMS of about
    // 328.
    double dbov = 20 * std::log10(std::sqrt(e / played.size()) / 32768.0);
    EXPECT_NEAR(dbov, -40.0, 1.5);
    // Speech after the silence plays at once.
    Receive(L16(2, 0));
    ASSERT_TRUE(m_channel->GetBlock(block));
    EXPECT_EQ(block[4], toneanalysis::Tone(1000, 16000, 5, 10000)[4]);
}

TEST_F(PlayChannelTest, HostilePacketsAreDroppedOrHandledWithinTheirBytes) {
    struct Row {
        const char* what;
        std::vector<uint8_t> packet;
        bool taken;
    };
    // RtpReader's own test accepts a payload of 8192 bytes, so the refusal expected for this one
    // is a tighter limit of the channel.
    std::vector<uint8_t> big = L16(3, 0, 4096);  // 8 KiB of payload
    std::vector<uint8_t> odd = L16(4, 0);
    // This leaves 319 payload bytes, the last sample cut in half, and the packet is still taken.
    odd.pop_back();
    const std::vector<Row> rows = {
        {"short header", {0x80, 108, 0, 1, 0}, false},
        {"CSRC past the end", {0x8F, 108, 0, 1, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6}, false},
        {"extension past the end", {0x90, 108, 0, 1, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 5, 1}, false},
        {"8 KiB payload", big, false},
        {"odd L16 payload", odd, true},
        {"first packet", L16(5, 0), true},
        {"sequence jump", L16(40000, 0), true},
        {"timestamp wrap",
         [] {
             std::vector<uint8_t> p = L16(40001, 160);
             p[4] = p[5] = p[6] = p[7] = 0xFF;
             return p;
         }(),
         true},
    };
    // All rows go to the same channel in this order. The sequence jump to 40000 is a jump only
    // because packets 4 and 5 were taken before it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<uint8_t> bytes = row.packet;
        EXPECT_EQ(m_channel->ReceivePacket(bytes.data(), bytes.size()), row.taken);
    }
    int16_t block[160];
    // The packets taken above are played out here, where their payloads get used; the results do
    // not matter, only that the calls return.
    for (int i = 0; i < 10; ++i) m_channel->GetBlock(block);
}

}  // namespace

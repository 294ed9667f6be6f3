/*
 * Drives a whole voe::VoiceEngine with audio files in place of sound hardware. A maker installed
 * in AudioDeviceFactory gives the engine a file device whose blocks advance when a test calls Step
 * on the pacer the two share, so results do not depend on timing. Captured blocks pass through a
 * sending channel into RecordingTransport, from which tests take the RTP packets; the other way,
 * tests hand packets to ReceivedRtp and read back the speaker file. The maker is installed before
 * the engine is created, and a channel needs codec and transport before StartSend.
 */
#include "conference/VoiceEngine/VoiceEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "conference/VoiceEngine/AudioDeviceFactory.h"
#include "conference/VoiceEngine/CodecList.h"
#include "conference/VoiceEngine/FileAudioDevice.h"
#include "support/SoundFixtures.h"
#include "support/SteppedPacer.h"
#include "support/ToneAnalysis.h"

namespace {

// Keeps a copy of the RTP packets an engine sends until a test takes them. The mutex allows
// sending and taking to happen on different threads.
class RecordingTransport : public voe::Transport {
public:
    bool SendRtp(const uint8_t* packet, size_t length, const voe::PacketOptions&) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Copying the bytes means that nothing here depends on how long the caller's buffer lives.
        m_packets.emplace_back(packet, packet + length);
        return true;
    }
    // RTCP is reported as sent but not stored, so the packet counts in the tests are counts of RTP
    // alone.
    bool SendRtcp(const uint8_t*, size_t) override { return true; }
    std::vector<std::vector<uint8_t>> Take() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::vector<uint8_t>> taken;
        // The swap empties the store under the lock, so a second Take returns just what arrived
        // since the first.
        taken.swap(m_packets);
        return taken;
    }

private:
    std::mutex m_mutex;
    std::vector<std::vector<uint8_t>> m_packets;
};

// Scans the codec list and stops with the matching entry still in `codec`. A type that is not
// listed gives whatever the last Get left there, not a zeroed codec, so pass listed types.
voe::CodecInst CodecOf(int payloadType) {
    voe::CodecInst codec{};
    for (int i = 0; i < voe::CodecList::Count(); ++i)
        if (voe::CodecList::Get(i, codec) && codec.pltype == payloadType) break;
    return codec;
}

// An engine whose file device the test steps: `mic` plays into the microphone and the speaker
// is written to `speaker`.
class VoiceEngineTest : public ::testing::Test {
protected:
    void Start(const std::string& mic, const std::string& speaker) {
        // The local copy lets the [=] lambda capture the shared pointer and the two strings by
        // value; naming m_pacer inside it would capture `this` instead.
        std::shared_ptr<SteppedPacer> pacer = m_pacer;
        voe::AudioDeviceFactory::SetMaker([=] {
            return std::make_unique<voe::FileAudioDevice>(mic, speaker,
                                                          std::make_unique<SharedPacer>(pacer));
        });
        m_engine = voe::VoiceEngine::Create();
        // A failed ASSERT leaves Start alone; the calling test would carry on.
        ASSERT_EQ(m_engine->Init(), 0);
    }
    void TearDown() override {
        voe::VoiceEngine::Delete(m_engine);
        voe::AudioDeviceFactory::SetMaker(nullptr);
    }

    soundfixtures::ScratchDir m_dir;
    std::shared_ptr<SteppedPacer> m_pacer = std::make_shared<SteppedPacer>();
    voe::VoiceEngine* m_engine = nullptr;
    // As a fixture member it outlives the engine, which holds its address through SetTransport and
    // is deleted in TearDown, before members are destroyed.
    RecordingTransport m_transport;
};

TEST_F(VoiceEngineTest, SendingNeedsACodecAndATransportAndOneChannelSendsAtATime) {
    Start("", "");
    int a = m_engine->CreateChannel(), b = m_engine->CreateChannel();
    ASSERT_GE(a, 0);
    ASSERT_NE(a, b);
    EXPECT_EQ(m_engine->StartSend(a), -1);
    ASSERT_EQ(m_engine->SetSendCodec(a, CodecOf(0)), 0);
    EXPECT_EQ(m_engine->StartSend(a), -1);
    ASSERT_EQ(m_engine->SetTransport(a, &m_transport), 0);
    EXPECT_EQ(m_engine->StartSend(a), 0);
    // Channel b gets a codec and a transport too, so its refusal can come only from channel a
    // already sending.
    m_engine->SetSendCodec(b, CodecOf(0));
    m_engine->SetTransport(b, &m_transport);
    EXPECT_EQ(m_engine->StartSend(b), -1);
    EXPECT_EQ(m_engine->SetSendCodec(a, CodecOf(13)), -1);  // comfort noise has no coder
    EXPECT_EQ(m_engine->StartSend(99), -1);
    EXPECT_EQ(m_engine->DeleteChannel(a), 0);
    // Deleting the sending channel frees the place without a StopSend.
    EXPECT_EQ(m_engine->StartSend(b), 0);
}

TEST_F(VoiceEngineTest, ChoosingADeviceWhileItRunsKeepsItRunning) {
    Start("", m_dir.File("speaker.wav"));
    int channel = m_engine->CreateChannel();
    m_engine->SetSendCodec(channel, CodecOf(108));
    m_engine->SetTransport(channel, &m_transport);
    ASSERT_EQ(m_engine->StartSend(channel), 0);
    ASSERT_EQ(m_engine->StartPlayout(channel), 0);
    // A good index, a refused one and a good one again: after each call both directions must still
    // step, so a refused choice may not stop the device either.
    for (int index : {0, 5, 0}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(m_engine->SetRecordingDevice(index), index == 0 ? 0 : -1);
        EXPECT_EQ(m_engine->SetPlayoutDevice(index), index == 0 ? 0 : -1);
        ASSERT_TRUE(m_pacer->Step(voe::BlockPacer::kCapture));
        ASSERT_TRUE(m_pacer->Step(voe::BlockPacer::kPlayout));
        // One 10 ms capture block makes one L16 packet, and Take empties the store, so exactly one
        // belongs to this round.
        EXPECT_EQ(m_transport.Take().size(), 1u);
    }
}

TEST_F(VoiceEngineTest, SilenceGoesOutAsComfortNoiseWhileVoiceDetectionIsOn) {
    ASSERT_TRUE(soundfixtures::MakeSpeech(m_dir.File("speech.wav")));
    Start(m_dir.File("speech.wav"), "");
    int channel = m_engine->CreateChannel();
    m_engine->SetSendCodec(channel, CodecOf(108));
    m_engine->SetTransport(channel, &m_transport);
    ASSERT_EQ(m_engine->SetVad(channel, true, false), 0);
    ASSERT_EQ(m_engine->StartSend(channel), 0);
    // 160 samples are 10 ms at 16 kHz. A speech file of 48000 samples would give 300 blocks, and
    // the extra 100 run one second past its end.
    size_t blocks = soundfixtures::Read(m_dir.File("speech.wav")).size() / 160 + 100;
    for (size_t i = 0; i < blocks; ++i) {
        ASSERT_TRUE(m_pacer->Step(voe::BlockPacer::kCapture));
    }
    size_t speech = 0, noise = 0;
    uint32_t lastTimestamp = 0;
    bool first = true;
    for (const auto& packet : m_transport.Take()) {
        // The top bit of the second RTP byte is the marker; the mask leaves the payload type.
        int type = packet[1] & 0x7F;
        uint32_t ts =
            (uint32_t(packet[4]) << 24) | (packet[5] << 16) | (packet[6] << 8) | packet[7];
        if (!first) {
            // The subtraction is unsigned, so a timestamp that wraps past 32 bits still passes,
            // while a repeated one gives 0 and fails.
            EXPECT_GT(ts - lastTimestamp, 0u);
        }
        first = false;
        lastTimestamp = ts;
        if (type == 98) {
            ++noise;
            // Twelve header bytes and a single byte of noise description.
            EXPECT_EQ(packet.size(), 13u);
        } else {
            EXPECT_EQ(type, 108);
            ++speech;
        }
    }
    // The trailing second of silence sends one noise packet per 100 ms.
    EXPECT_GT(speech, blocks / 3);
    // 100 blocks at one packet per ten would give 10; one may be lost while the detector still
    // holds on to speech.
    EXPECT_GE(noise, 9u);
    // Without voice detection L16 sends a packet per block, so a smaller total shows that silent
    // blocks were held back.
    EXPECT_LT(speech + noise, blocks);
}

// The detector takes a steady tone for background, at one pitch with noise suppression and at
// another without; either way a tone at -6 dBFS, which nobody would call silence, goes out
// as voice from its first block to its last, and the silence after it as comfort noise.
TEST_F(VoiceEngineTest, ALoudSteadyToneGoesOutAsVoiceWhateverTheDetectorFinds) {
    const struct {
        int hz;
        bool suppression;
    } rows[] = {{440, false}, {440, true}, {660, false}, {660, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.hz) + (row.suppression ? " Hz, suppressed" : " Hz"));
        const std::string tone = m_dir.File("tone" + std::to_string(row.hz) + ".wav");
        ASSERT_TRUE(soundfixtures::MakeTone(tone, row.hz, 3.0));
        Start(tone, "");
        ASSERT_TRUE(m_engine->Processor()->SetNsStatus(row.suppression));
        int channel = m_engine->CreateChannel();
        m_engine->SetSendCodec(channel, CodecOf(108));
        m_engine->SetTransport(channel, &m_transport);
        ASSERT_EQ(m_engine->SetVad(channel, true, false), 0);
        ASSERT_EQ(m_engine->StartSend(channel), 0);
        // 300 blocks of 10 ms are the 3.0 s tone; the other 200 are two seconds after its end.
        const size_t toneBlocks = 300, silentBlocks = 200;
        for (size_t i = 0; i < toneBlocks + silentBlocks; ++i)
            ASSERT_TRUE(m_pacer->Step(voe::BlockPacer::kCapture));
        const std::vector<std::vector<uint8_t>> packets = m_transport.Take();
        ASSERT_GE(packets.size(), toneBlocks);
        // Counts the unbroken run of voice packets from the start; the first packet of another
        // type ends it.
        size_t voice = 0;
        while (voice < packets.size() && (packets[voice][1] & 0x7F) == 108) ++voice;
        // The detector's hangover may carry the voice a little into the silence.
        EXPECT_GE(voice, toneBlocks);
        // 200 / 20 asks for 10 noise packets, half of the 20 that two seconds bring at one per 100
        // ms, which leaves room for the hangover.
        EXPECT_GE(packets.size() - voice, silentBlocks / 20);
        for (size_t i = voice; i < packets.size(); ++i) EXPECT_EQ(98, packets[i][1] & 0x7F);
        voe::VoiceEngine::Delete(m_engine);
    }
}

TEST_F(VoiceEngineTest, TheMixerAddsEveryPlayingChannelAndTheVolumeScalesIt) {
    Start("", m_dir.File("speaker.wav"));
    int a = m_engine->CreateChannel(), b = m_engine->CreateChannel();
    ASSERT_EQ(m_engine->StartPlayout(a), 0);
    ASSERT_EQ(m_engine->StartPlayout(b), 0);
    // Builds a 12-byte header and 160 equal L16 samples. The timestamp stays 0, so a channel's
    // packets differ by sequence number alone, of which the low byte is enough for ten.
    auto packet = [](uint16_t sequence, int16_t value) {
        std::vector<uint8_t> p = {0x80, 108, 0, static_cast<uint8_t>(sequence), 0, 0, 0, 0, 1,
                                  1,    1,   1};
        for (int i = 0; i < 160; ++i) {
            // Samples travel high byte first: 1000 is sent as 0x03 0xE8.
            p.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
            p.push_back(static_cast<uint8_t>(value));
        }
        return p;
    };
    // The refused value must leave the volume alone: the first five blocks are expected unscaled.
    ASSERT_EQ(m_engine->SetSpeakerVolume(256), -1);
    for (uint16_t s = 0; s < 10; ++s) {
        if (s == 5) {
            // 51 of 255 is exactly one fifth, in force from the sixth block on.
            ASSERT_EQ(m_engine->SetSpeakerVolume(51), 0);  // a fifth
        }
        // 1000 + 20000 = 21000 stays below 32767, so the sum is tested without clipping.
        std::vector<uint8_t> pa = packet(s, 1000), pb = packet(s, 20000);
        m_engine->ReceivedRtp(a, pa.data(), pa.size());
        m_engine->ReceivedRtp(b, pb.data(), pb.size());
        ASSERT_TRUE(m_pacer->Step(voe::BlockPacer::kPlayout));
    }
    m_engine->StopPlayout(a);
    m_engine->StopPlayout(b);
    std::vector<int16_t> out = soundfixtures::Read(m_dir.File("speaker.wav"));
    ASSERT_EQ(out.size(), 1600u);
    EXPECT_EQ(out[100], 21000);
    // Sample 900 lies in the sixth block: 4200 expected, with 42 either way for rounding.
    EXPECT_NEAR(out[160 * 5 + 100], 21000 / 5, 21000 / 5 / 100);
}

TEST_F(VoiceEngineTest, PacketsFromManyThreadsWhileChannelsComeAndGo) {
    Start("", "");
    std::atomic<bool> stop{false};
    std::vector<int> channels;
    for (int i = 0; i < 4; ++i) {
        channels.push_back(m_engine->CreateChannel());
        m_engine->StartPlayout(channels.back());
    }
    std::vector<std::thread> senders;
    for (int t = 0; t < 3; ++t) {
        // `t` is captured by value because the loop changes it; the rest is shared by reference
        // and must outlive the threads.
        senders.emplace_back([&, t] {
            std::vector<uint8_t> p(12 + 320, 0);
            p[0] = 0x80;
            p[1] = 108;
            // The 16-bit counter wraps from 65535 to 0, as RTP sequence numbers do; `stop` alone
            // ends the loop.
            for (uint16_t s = 0; !stop; ++s) {
                p[2] = static_cast<uint8_t>(s >> 8);
                p[3] = static_cast<uint8_t>(s);
                // Adding t spreads the threads: at s = 0 they address channels 0, 1 and 2. The
                // vector is no longer changed once they run, so reading it needs no lock.
                m_engine->ReceivedRtp(channels[(s + t) % channels.size()], p.data(), p.size());
            }
        });
    }
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(m_pacer->Step(voe::BlockPacer::kPlayout));
        // The senders keep addressing this channel after it is gone. No result is checked; the
        // test is that the engine survives it.
        if (i == 20) m_engine->DeleteChannel(channels[1]);
        if (i == 30) m_engine->StopPlayout(channels[2]);
    }
    stop = true;
    for (std::thread& t : senders) t.join();
}

}  // namespace

/*
 * A sound server started for the suite lets these tests run the audio device without sound
 * hardware. The first test lists the server's devices. The second sends a tone round a loop:
 * packets go into a play channel, the engine plays them to the null sink, records the sink's
 * monitor and hands the recording back as packets, whose samples are then analysed. Feeding
 * depends on what comes back, so the two directions run at one pace.
 */
#include "conference/VoiceEngine/PulseAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "conference/VoiceEngineWrapper/CVoeImp.h"
#include "support/PulseServer.h"
#include "support/RecordingVoiceSink.h"
#include "support/ToneAnalysis.h"

namespace {

// The server is created once and shared by the tests of the suite. Where it cannot start, the skip
// in SetUp keeps each test body from running, so a machine without PulseAudio reports skips and
// not failures.
class PulseAudioDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = new PulseServer(); }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override {
        if (!s_server->Started())
            GTEST_SKIP() << "pulseaudio could not start here: " << s_server->Reason();
        setenv("BRVK_RT_HOME", m_home.Path().c_str(), 1);  // no settings: the sound server
    }

    static PulseServer* s_server;
    soundfixtures::ScratchDir m_home;
};

PulseServer* PulseAudioDeviceTest::s_server = nullptr;

TEST_F(PulseAudioDeviceTest, ListsTheServersSinksAndSources) {
    std::unique_ptr<voe::PulseAudioDevice> device = voe::PulseAudioDevice::Connect();
    ASSERT_NE(device, nullptr);
    char name[128], guid[128];
    bool monitor = false, sink = false;
    for (int i = 0; i < device->RecordingDevices(); ++i) {
        ASSERT_TRUE(device->RecordingDeviceName(i, name, guid));
        EXPECT_GT(std::string(name).size(), 0u);
        // PulseAudio gives each sink a monitor source named after it, so the sink "spk" is
        // recorded as "spk.monitor". The results are gathered with |= because the position in the
        // list does not matter.
        monitor |= std::string(guid) == "spk.monitor";
    }
    for (int i = 0; i < device->PlayoutDevices(); ++i) {
        ASSERT_TRUE(device->PlayoutDeviceName(i, name, guid));
        sink |= std::string(guid) == "spk";
    }
    EXPECT_TRUE(monitor);
    EXPECT_TRUE(sink);
    // Valid indices end at the count less one, so the count itself is the first that must be
    // refused.
    EXPECT_FALSE(device->RecordingDeviceName(device->RecordingDevices(), name, guid));
    EXPECT_FALSE(device->SetPlayoutDevice(99));
}

// The engine plays a tone to the null sink and records it back from the sink's monitor.
TEST_F(PulseAudioDeviceTest, ATonePlayedThroughTheServerComesBackFromItsMonitor) {
    // Declared before the engine so that it is destroyed after it: the engine delivers captured
    // packets to this object.
    RecordingVoiceSink sink;
    CVoeImp voe;
    ASSERT_TRUE(voe.Init(&sink));
    int count = 0;
    ASSERT_TRUE(voe.GetRecordDeviceNum(count));
    ASSERT_GT(count, 0);
    int play = -1;
    ASSERT_TRUE(voe.CreatePlayChannel(play));
    ASSERT_TRUE(voe.StartPlay(play));
    ASSERT_TRUE(voe.StartSend(3, 0, false));

    // Ten seconds hold 10000 whole periods of 16 samples, so when the index in feed wraps from
    // packet 999 to packet 1000 the tone goes on without a click.
    std::vector<int16_t> tone = toneanalysis::Tone(1000, 16000, 16000 * 10, 12000);
    uint16_t sequence = 0;
    // The sequence number is captured by reference and runs on from call to call, so each call
    // continues both the numbering and the tone.
    auto feed = [&](int packets) {
        for (int i = 0; i < packets; ++i, ++sequence) {
            std::vector<unsigned char> p = {0x80,
                                            108,
                                            static_cast<unsigned char>(sequence >> 8),
                                            static_cast<unsigned char>(sequence),
                                            0,
                                            0,
                                            0,
                                            0,
                                            5,
                                            5,
                                            5,
                                            5};
            for (int s = 0; s < 160; ++s) {
                uint16_t v = static_cast<uint16_t>(tone[(sequence * 160 + s) % tone.size()]);
                p.push_back(static_cast<unsigned char>(v >> 8));
                p.push_back(static_cast<unsigned char>(v));
            }
            voe.ReceivedRTPPacket(play, p.data(), static_cast<int>(p.size()));
        }
    };
    // The capture's own clock paces the feeding: one played packet per captured one.
    feed(6);
    std::vector<int16_t> captured;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Three seconds of samples are wanted; the deadline ends the loop if the capture stalls, and
    // the size check after it then fails.
    while (captured.size() < 16000 * 3 && std::chrono::steady_clock::now() < deadline) {
        std::vector<RecordingVoiceSink::Packet> packets = sink.TakePackets();
        feed(static_cast<int>(packets.size()));
        for (const auto& packet : packets) {
            // Samples start after the 12-byte header, high byte first. Testing i + 1 keeps the
            // read inside the packet even if its length is odd.
            for (size_t i = 12; i + 1 < packet.bytes.size(); i += 2)
                captured.push_back(
                    static_cast<int16_t>((packet.bytes[i] << 8) | packet.bytes[i + 1]));
        }
        if (packets.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    voe.StopSend();
    voe.StopPlay(play);
    ASSERT_GE(captured.size(), 16000u * 3) << "the capture stalled";
    // Only the last second is measured, which leaves out the start of the loop. The check above
    // guarantees enough samples for the subtraction not to wrap.
    size_t from = captured.size() - 16000;
    double f = toneanalysis::Frequency(captured, from, 16000, 16000, 950, 1050);
    // The noise is measured against the frequency just found, not the nominal 1000 Hz, so a slight
    // drift does not count as noise.
    double snr = toneanalysis::SnrDb(captured, from, 16000, f, 16000);
    std::printf("through the sound server: %.2f Hz, SNR %.1f dB\n", f, snr);
    EXPECT_NEAR(f, 1000.0, 1.0);
    EXPECT_GT(snr, 20.0);
}

}  // namespace

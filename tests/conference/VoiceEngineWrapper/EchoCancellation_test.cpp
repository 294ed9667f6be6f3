// Speech played by the engine comes back into its microphone at -6 dB after 40 ms; with echo
// cancellation on, the engine's send packets must carry far less of it than with it off.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "conference/VoiceEngine/AudioDeviceFactory.h"
#include "conference/VoiceEngineWrapper/CVoeImp.h"
#include "support/EchoAudioDevice.h"
#include "support/RecordingVoiceSink.h"
#include "support/SoundFixtures.h"

namespace {

// The energy the engine sends over the second half of three repetitions of the sentence.
double SentEchoEnergy(const std::vector<int16_t>& speech, bool cancel) {
    // The test and the device's maker share one pacer, so the steps below drive the very device
    // the engine runs on.
    auto pacer = std::make_shared<SteppedPacer>();
    // The maker has to be in place before Init and is cleared straight after it, so a later engine
    // does not pick up this echo device.
    voe::AudioDeviceFactory::SetMaker(
        [pacer] { return std::make_unique<EchoAudioDevice>(pacer, 4); });
    RecordingVoiceSink sink;
    CVoeImp voe;
    EXPECT_TRUE(voe.Init(&sink));
    voe::AudioDeviceFactory::SetMaker(nullptr);
    EXPECT_TRUE(voe.SetAudioProcessStatus(0, cancel));
    int play = -1;
    EXPECT_TRUE(voe.CreatePlayChannel(play));
    EXPECT_TRUE(voe.StartPlay(play));
    EXPECT_TRUE(voe.StartSend(3, 0, false));
    size_t blocks = speech.size() / 160;
    double energy = 0;
    for (size_t b = 0; b < 3 * blocks; ++b) {
        // A 12-byte RTP header: version 2, payload type 108 with the marker bit clear, then the
        // sequence number, high byte first. Round 300 gives the bytes 1 and 44.
        std::vector<unsigned char> packet = {0x80,
                                             108,
                                             static_cast<unsigned char>(b >> 8),
                                             static_cast<unsigned char>(b),
                                             0,
                                             0,
                                             0,
                                             0,
                                             7,
                                             7,
                                             7,
                                             7};
        // Samples go out high byte first, and the modulo repeats the sentence: with 100 blocks,
        // round 250 sends block 50 again.
        for (size_t i = 0; i < 160; ++i) {
            uint16_t v = static_cast<uint16_t>(speech[(b % blocks) * 160 + i]);
            packet.push_back(static_cast<unsigned char>(v >> 8));
            packet.push_back(static_cast<unsigned char>(v));
        }
        voe.ReceivedRTPPacket(play, packet.data(), static_cast<int>(packet.size()));
        // Playout steps before capture, so the block just received is played before the microphone
        // is read in the same round.
        EXPECT_TRUE(pacer->Step(voe::BlockPacer::kPlayout));
        EXPECT_TRUE(pacer->Step(voe::BlockPacer::kCapture));
        for (const auto& sent : sink.TakePackets()) {
            // Rounds before the halfway point are not counted, which keeps the canceller's
            // adaptation out of the sum. With 100 blocks, counting starts at round 150 of 300.
            if (b < 3 * blocks / 2) continue;
            // Skips the RTP header; the bound on i + 1 keeps an odd last byte from being read as
            // half a sample.
            for (size_t i = 12; i + 1 < sent.bytes.size(); i += 2) {
                int16_t s = static_cast<int16_t>((sent.bytes[i] << 8) | sent.bytes[i + 1]);
                energy += double(s) * s;
            }
        }
    }
    voe.UnInit();
    return energy;
}

TEST(EchoCancellation, ThePlayoutHeardByTheMicrophoneIsRemovedFromWhatIsSent) {
    soundfixtures::ScratchDir dir;
    ASSERT_TRUE(soundfixtures::MakeSpeech(dir.File("speech.wav")));
    std::vector<int16_t> speech = soundfixtures::Read(dir.File("speech.wav"));
    ASSERT_GT(speech.size(), 16000u);
    double echo = SentEchoEnergy(speech, false);
    double left = SentEchoEnergy(speech, true);
    ASSERT_GT(echo, 0);
    // The floor of 1 avoids dividing by zero when nothing is left. Energies of 1e9 and 1e7 give 20
    // dB; the required 15 dB is a factor of about 32.
    double erle = 10 * std::log10(echo / std::max(left, 1.0));
    std::printf("echo return loss enhancement through the engine: %.1f dB\n", erle);
    EXPECT_GT(erle, 15.0);
}

}  // namespace

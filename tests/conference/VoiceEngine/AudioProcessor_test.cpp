#include "conference/VoiceEngine/AudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/SoundFixtures.h"

namespace {

double Energy(const std::vector<int16_t>& x, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to && i < x.size(); ++i) e += double(x[i]) * x[i];
    return e;
}

// Speech played out comes back into the microphone at -6 dB, 40 ms later; the canceller's
// echo return loss enhancement is measured over the second half, after it has converged.
TEST(AudioProcessor, EchoCancellationRemovesThePlayoutFromTheCapture) {
    soundfixtures::ScratchDir dir;
    ASSERT_TRUE(soundfixtures::MakeSpeech(dir.File("speech.wav")));
    std::vector<int16_t> speech = soundfixtures::Read(dir.File("speech.wav"));
    ASSERT_GT(speech.size(), 32000u);
    std::vector<int16_t> far;
    for (int i = 0; i < 3; ++i) far.insert(far.end(), speech.begin(), speech.end());
    far.resize(far.size() / 160 * 160);
    const size_t delay = 40 * 16;
    std::vector<int16_t> near(far.size(), 0);
    for (size_t i = delay; i < far.size(); ++i) near[i] = static_cast<int16_t>(far[i - delay] / 2);

    voe::AudioProcessor processor;
    ASSERT_TRUE(processor.IsValid());
    ASSERT_TRUE(processor.SetEcStatus(true));
    processor.SetEchoDelayMs(40);
    std::vector<int16_t> out = near;
    for (size_t at = 0; at < far.size(); at += 160) {
        processor.AnalyzeRender(far.data() + at);
        bool voice;
        processor.ProcessCapture(out.data() + at, voice);
    }
    size_t half = far.size() / 2;
    double erle = 10 * std::log10(Energy(near, half, near.size()) /
                                  std::max(Energy(out, half, out.size()), 1.0));
    std::printf("echo return loss enhancement: %.1f dB\n", erle);
    EXPECT_GT(erle, 15.0);
}

TEST(AudioProcessor, WithEverythingOffTheBlockPassesUntouched) {
    voe::AudioProcessor processor;
    std::vector<int16_t> block(160);
    for (int i = 0; i < 160; ++i) block[i] = static_cast<int16_t>(i * 97 - 8000);
    std::vector<int16_t> copy = block;
    bool voice = false;
    processor.ProcessCapture(block.data(), voice);
    EXPECT_TRUE(voice);
    EXPECT_EQ(block, copy);
}

TEST(AudioProcessor, VoiceDetectionTellsSpeechFromSilence) {
    soundfixtures::ScratchDir dir;
    ASSERT_TRUE(soundfixtures::MakeSpeech(dir.File("speech.wav")));
    std::vector<int16_t> speech = soundfixtures::Read(dir.File("speech.wav"));
    voe::AudioProcessor processor;
    ASSERT_TRUE(processor.SetVadStatus(true));
    auto voicedShare = [&processor](std::vector<int16_t> x) {
        int voiced = 0, blocks = 0;
        for (size_t at = 0; at + 160 <= x.size(); at += 160, ++blocks) {
            bool voice = true;
            processor.ProcessCapture(x.data() + at, voice);
            voiced += voice;
        }
        return double(voiced) / blocks;
    };
    std::vector<int16_t> silence(16000 * 2, 0);
    for (size_t i = 0; i < silence.size(); ++i)
        silence[i] = static_cast<int16_t>((i * 7919) % 7 - 3);
    double speechShare = voicedShare(speech);
    double silenceShare = voicedShare(silence);
    EXPECT_GT(speechShare, 0.4);
    EXPECT_LT(silenceShare, 0.1);
}

TEST(AudioProcessor, NoiseSuppressionLowersSteadyNoise) {
    voe::AudioProcessor processor;
    ASSERT_TRUE(processor.SetNsStatus(true));
    std::vector<int16_t> noise(16000 * 3);
    uint32_t seed = 1;
    for (int16_t& s : noise) {
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<int16_t>(int32_t(seed >> 16) % 2000 - 1000);
    }
    std::vector<int16_t> out = noise;
    for (size_t at = 0; at < out.size(); at += 160) {
        bool voice;
        processor.ProcessCapture(out.data() + at, voice);
    }
    double reduction = 10 * std::log10(Energy(noise, 32000, noise.size()) /
                                       std::max(Energy(out, 32000, out.size()), 1.0));
    EXPECT_GT(reduction, 6.0);
}

}  // namespace

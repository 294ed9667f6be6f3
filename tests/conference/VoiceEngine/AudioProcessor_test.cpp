#include "conference/VoiceEngine/AudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// The local talker says a sentence while another voice plays; the microphone cannot hear the
// speaker. Whatever the canceller would take out could only be the local voice.
struct DoubleTalk {
    std::vector<int16_t> near, far;
};

DoubleTalk MakeDoubleTalk(const soundfixtures::ScratchDir& aDir) {
    DoubleTalk talk;
    if (!soundfixtures::MakeSpeech(aDir.File("near.wav")) ||
        !soundfixtures::MakeSpeech(aDir.File("far.wav"),
                                   "Seven silver ships sailed slowly across the quiet sea.",
                                   "en-gb-scotland"))
        return talk;
    talk.near = soundfixtures::Read(aDir.File("near.wav"));
    talk.far = soundfixtures::Read(aDir.File("far.wav"));
    const size_t length = std::min(talk.near.size(), talk.far.size()) / 160 * 160;
    talk.near.resize(length);
    talk.far.resize(length);
    return talk;
}

// The capture as the processor leaves it, the far end handed in block by block.
std::vector<int16_t> Processed(voe::AudioProcessor& aProcessor, const DoubleTalk& aTalk) {
    std::vector<int16_t> out = aTalk.near;
    for (size_t at = 0; at < out.size(); at += 160) {
        aProcessor.AnalyzeRender(aTalk.far.data() + at);
        bool voice;
        aProcessor.ProcessCapture(out.data() + at, voice);
    }
    return out;
}

// The loudest fall of the local voice over 100 ms stretches where it speaks, in dB.
double DeepestFallDb(const std::vector<int16_t>& aSaid, const std::vector<int16_t>& aSent) {
    const size_t stretch = 1600;
    const double loudest = [&] {
        double most = 0;
        for (size_t at = 0; at + stretch <= aSaid.size(); at += stretch)
            most = std::max(most, Energy(aSaid, at, at + stretch));
        return most;
    }();
    double deepest = 0;
    for (size_t at = 0; at + stretch <= aSaid.size(); at += stretch) {
        const double said = Energy(aSaid, at, at + stretch);
        if (said < loudest / 100) continue;
        deepest = std::min(deepest,
                           10 * std::log10(std::max(Energy(aSent, at, at + stretch), 1.0) / said));
    }
    return deepest;
}

// Without an echo path the canceller stays out of the way: what is sent is what noise
// suppression alone makes of the voice, and the switch still reads as set. With the path
// back, the same switch cancels again, and over another voice it eats into the local one:
// the reason it must not run where there is no echo.
TEST(AudioProcessor, WithoutAnEchoPathTheCancellerLeavesTheLocalVoiceAlone) {
    soundfixtures::ScratchDir dir;
    const DoubleTalk talk = MakeDoubleTalk(dir);
    ASSERT_GT(talk.near.size(), 16000u);
    voe::AudioProcessor suppressionOnly;
    ASSERT_TRUE(suppressionOnly.SetNsStatus(true));
    const std::vector<int16_t> expected = Processed(suppressionOnly, talk);

    voe::AudioProcessor noPath;
    noPath.SetEchoPath(false);
    ASSERT_TRUE(noPath.SetEcStatus(true));
    ASSERT_TRUE(noPath.SetNsStatus(true));
    EXPECT_TRUE(noPath.EcStatus());
    EXPECT_EQ(expected, Processed(noPath, talk));

    voe::AudioProcessor withPath;
    ASSERT_TRUE(withPath.SetEcStatus(true));
    ASSERT_TRUE(withPath.SetNsStatus(true));
    const double fallWithCanceller = DeepestFallDb(talk.near, Processed(withPath, talk));
    const double fallWithout = DeepestFallDb(talk.near, expected);
    std::printf(
        "over another voice the local voice falls by up to %.1f dB with the canceller, "
        "%.1f dB without\n",
        -fallWithCanceller, -fallWithout);
    EXPECT_LT(fallWithCanceller, fallWithout - 6.0);
}

// A canceller switched on while there is no echo path starts cancelling once there is one.
TEST(AudioProcessor, AnEchoPathThatAppearsBringsTheCancellerBack) {
    soundfixtures::ScratchDir dir;
    ASSERT_TRUE(soundfixtures::MakeSpeech(dir.File("speech.wav")));
    std::vector<int16_t> far = soundfixtures::Read(dir.File("speech.wav"));
    far.resize(far.size() / 160 * 160);
    std::vector<int16_t> near(far.size(), 0);
    for (size_t i = 640; i < far.size(); ++i) near[i] = static_cast<int16_t>(far[i - 640] / 2);
    voe::AudioProcessor processor;
    processor.SetEchoPath(false);
    ASSERT_TRUE(processor.SetEcStatus(true));
    processor.SetEchoDelayMs(40);
    processor.SetEchoPath(true);
    std::vector<int16_t> out = near;
    for (int pass = 0; pass < 2; ++pass) {  // the second pass after convergence
        out = near;
        for (size_t at = 0; at < far.size(); at += 160) {
            processor.AnalyzeRender(far.data() + at);
            bool voice;
            processor.ProcessCapture(out.data() + at, voice);
        }
    }
    EXPECT_GT(
        10 * std::log10(Energy(near, 0, near.size()) / std::max(Energy(out, 0, out.size()), 1.0)),
        15.0);
}

}  // namespace

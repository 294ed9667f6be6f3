// Two engines with file devices, one row per send codec: a tone and a spoken sentence go in at
// one microphone and are measured at the other's speaker.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/SoundFixtures.h"
#include "support/ToneAnalysis.h"
#include "support/VoiceLink.h"

namespace {

// One codec under test with its own limits, because the codecs differ in how closely they keep a
// waveform and in how much sound one lost packet takes away.
struct CodecRow {
    BVKVoeCodec codec;
    const char* name;
    double minToneSnrDb;
    // Also the longest gap allowed under loss: 320 samples are 20 ms, 160 are 10 ms.
    size_t packetSamples;  // at 16 kHz
};

// Codecs 4 and 5 are absent here; SpeechCoders_test.cpp has their rows.
const CodecRow kRows[] = {
    {1, "PCMU", 30, 320}, {2, "PCMA", 30, 320}, {3, "L16", 60, 160},
    {6, "opus", 15, 320}, {7, "speex", 8, 320},
};

class VoiceEndToEnd : public ::testing::TestWithParam<CodecRow> {
protected:
    // The inputs are made once and shared by all rows, so tests must write their results under
    // other names in this directory.
    static void SetUpTestSuite() {
        s_dir = new soundfixtures::ScratchDir();
        ASSERT_TRUE(soundfixtures::MakeTone(s_dir->File("tone.wav"), 1000, 2.0));
        ASSERT_TRUE(soundfixtures::MakeSpeech(s_dir->File("speech.wav")));
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }

    // Runs one link from input file to output file and returns what was played. Finish comes
    // before the read, so the output is read after the link has ended.
    std::vector<int16_t> Carry(const std::string& input, const std::string& output,
                               VoiceLink::Network network, int blocks) {
        VoiceLink link(s_dir->File(input), s_dir->File(output), network);
        EXPECT_TRUE(link.Start(GetParam().codec));
        EXPECT_TRUE(link.Run(blocks));
        EXPECT_GT(link.Sent(), 0u);
        link.Finish();
        return soundfixtures::Read(s_dir->File(output));
    }

    static soundfixtures::ScratchDir* s_dir;
};

soundfixtures::ScratchDir* VoiceEndToEnd::s_dir = nullptr;

TEST_P(VoiceEndToEnd, ATonekeepsItsFrequency) {
    const CodecRow& row = GetParam();
    std::string out = std::string("tone-") + row.name + ".wav";
    // 220 blocks of 160 samples are 2.2 s, a little more than the 2 s tone, so its delayed end
    // still has time to play.
    std::vector<int16_t> played = Carry("tone.wav", out, {}, 220);
    ASSERT_GE(played.size(), 32000u);
    double f = toneanalysis::Frequency(played, 8000, 16000, 16000, 950, 1050);
    // Uses the measured frequency, not the nominal 1000 Hz, so a tiny offset is not counted as
    // noise.
    double snr = toneanalysis::SnrDb(played, 8000, 16000, f, 16000);
    std::printf("%s: tone %.2f Hz, SNR %.1f dB\n", row.name, f, snr);
    EXPECT_NEAR(f, 1000.0, 1.0);
    EXPECT_GT(snr, row.minToneSnrDb);
    // A second opinion from SoX, independent of toneanalysis and therefore given a wider
    // tolerance.
    EXPECT_NEAR(soundfixtures::SoxRoughFrequency(s_dir->File(out)), 1000.0, 50.0);
    EXPECT_EQ(toneanalysis::LongestGap(played, 4000, 24000, 16000), 0u);
}

TEST_P(VoiceEndToEnd, SpeechKeepsItsShape) {
    const CodecRow& row = GetParam();
    std::vector<int16_t> input = soundfixtures::Read(s_dir->File("speech.wav"));
    std::vector<int16_t> played = Carry("speech.wav", std::string("speech-") + row.name + ".wav",
                                        {}, static_cast<int>(input.size() / 160) + 20);
    std::vector<double> in = toneanalysis::Envelope(input, 160);
    std::vector<double> out = toneanalysis::Envelope(played, 160);
    std::pair<size_t, double> match = toneanalysis::BestLag(in, out, 20);
    // The lag counts 10 ms steps, so the literal 0 after it turns 3 into "30 ms"; the limit of 4
    // below means 40 ms.
    std::printf("%s: speech envelope match %.3f at %zu0 ms\n", row.name, match.second, match.first);
    EXPECT_GT(match.second, 0.9);
    EXPECT_LE(match.first, 4u);
}

TEST_P(VoiceEndToEnd, LossAndJitterLeaveNoGapLongerThanAPacket) {
    const CodecRow& row = GetParam();
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        VoiceLink::Network network;
        network.dropShare = 0.05;
        network.maxDelayBlocks = 2;  // up to 20 ms
        network.seed = seed;
        std::vector<int16_t> played =
            Carry("tone.wav", std::string("lossy-") + row.name + ".wav", network, 220);
        ASSERT_GE(played.size(), 32000u);
        size_t gap = toneanalysis::LongestGap(played, 4800, 25600, 16000);
        std::printf("%s, seed %u: longest gap %zu samples\n", row.name, seed, gap);
        EXPECT_LE(gap, row.packetSamples);
        // Filling the gaps must not shift the pitch either, so the tone is measured again under
        // loss.
        EXPECT_NEAR(toneanalysis::Frequency(played, 8000, 16000, 16000, 950, 1050), 1000.0, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, VoiceEndToEnd, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<CodecRow>& info) {
                             // The name becomes part of the test's name, so it must be unique
                             // among the rows and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

}  // namespace

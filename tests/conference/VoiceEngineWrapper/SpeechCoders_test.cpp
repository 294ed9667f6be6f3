// Two engines with file devices, one row per 30 ms speech coder (iSAC and iLBC): a spoken
// sentence goes in at one microphone and is measured at the other's speaker against what went
// in, and so is a voiced sound without pauses sent through a network that loses packets. The
// signals are speech-like on purpose: noise suppression may take a steady tone for noise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/SoundFixtures.h"
#include "support/ToneAnalysis.h"
#include "support/VoiceLink.h"

namespace {

struct CoderRow {
    BVKVoeCodec codec;
    const char* name;
    int payloadType;
    uint32_t timestampStep;  // one 30 ms packet at the coder's clock
    double topHz;            // the top of the band the coder carries
    double maxSpectralDistanceDb;
    double minKbps, maxKbps;
};

const CoderRow kRows[] = {
    // iSAC keeps its short-term average near the target of 32 kb/s, a few per cent either side.
    {4, "iSAC", 103, 480, 7000, 3.0, 20, 36},
    {5, "iLBC", 102, 240, 3800, 3.0, 13.3, 13.4},
};

constexpr double kRate = 16000;
constexpr size_t kFrame = 320;  // 20 ms windows for the spectra
constexpr int kBands = 12;

// Band energies in dB of one window: `kBands` bands spread evenly on a log scale from 150 Hz
// to `topHz`, each summed over four frequencies.
std::vector<double> BandsDb(const std::vector<int16_t>& x, size_t from, double topHz) {
    std::vector<double> bands;
    for (int b = 0; b < kBands; ++b) {
        double low = 150 * std::pow(topHz / 150, double(b) / kBands);
        double high = 150 * std::pow(topHz / 150, double(b + 1) / kBands);
        double power = 0;
        for (int k = 0; k < 4; ++k)
            power +=
                toneanalysis::PowerAt(x, from, kFrame, low + (high - low) * (k + 0.5) / 4, kRate);
        bands.push_back(10 * std::log10(power + 1));
    }
    return bands;
}

// The mean distance in dB between the band energies of the input's louder half of windows and
// of the output's windows `lag` samples later, after taking out the mean level difference.
double SpectralDistanceDb(const std::vector<int16_t>& in, const std::vector<int16_t>& out,
                          size_t lag, double topHz) {
    std::vector<double> energy;
    for (size_t at = 0; at + kFrame <= in.size(); at += kFrame) {
        double e = 0;
        for (size_t i = 0; i < kFrame; ++i) e += double(in[at + i]) * in[at + i];
        energy.push_back(e);
    }
    std::vector<double> sorted = energy;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted[sorted.size() / 2];
    std::vector<std::vector<double>> a, b;
    for (size_t f = 0; f < energy.size(); ++f) {
        size_t at = f * kFrame;
        if (energy[f] <= median || at + lag + kFrame > out.size()) continue;
        a.push_back(BandsDb(in, at, topHz));
        b.push_back(BandsDb(out, at + lag, topHz));
    }
    double offset = 0;
    for (size_t f = 0; f < a.size(); ++f)
        for (int k = 0; k < kBands; ++k) offset += b[f][k] - a[f][k];
    offset /= double(a.size() * kBands);
    double distance = 0;
    for (size_t f = 0; f < a.size(); ++f)
        for (int k = 0; k < kBands; ++k) distance += std::fabs(b[f][k] - a[f][k] - offset);
    return a.empty() ? 1e9 : distance / double(a.size() * kBands);
}

// The delay of `out` behind `in`, to the sample: the envelopes give it to 10 ms, the
// waveforms' correlation around that decides.
size_t DelayOf(const std::vector<int16_t>& in, const std::vector<int16_t>& out) {
    size_t coarse =
        toneanalysis::BestLag(toneanalysis::Envelope(in, 160), toneanalysis::Envelope(out, 160), 30)
            .first *
        160;
    size_t best = coarse;
    double bestCorrelation = -1e300;
    for (size_t lag = coarse > 160 ? coarse - 160 : 0; lag <= coarse + 160; ++lag) {
        double c = 0;
        for (size_t i = 0; i < in.size() && i + lag < out.size(); ++i)
            c += double(in[i]) * out[i + lag];
        if (c > bestCorrelation) bestCorrelation = c, best = lag;
    }
    return best;
}

uint16_t Sequence(const std::vector<unsigned char>& p) { return uint16_t(p[2] << 8 | p[3]); }
uint32_t Timestamp(const std::vector<unsigned char>& p) {
    return uint32_t(p[4]) << 24 | uint32_t(p[5]) << 16 | uint32_t(p[6]) << 8 | p[7];
}

class SpeechCoders : public ::testing::TestWithParam<CoderRow> {
protected:
    static void SetUpTestSuite() {
        s_dir = new soundfixtures::ScratchDir();
        ASSERT_TRUE(soundfixtures::MakeSpeech(s_dir->File("speech.wav")));
        // A voiced sound with the pitch gliding as a voice's does, its loudness rising and
        // falling four times a second, and no pause to hide a gap in.
        int status = -1;
        soundfixtures::Run("sox -R -n -r 16000 -c 1 -b 16 '" + s_dir->File("voiced.wav") +
                               "' synth 3 sawtooth 110-230 vol 0.4 tremolo 4 40 sinc 100-3400",
                           &status);
        ASSERT_EQ(status, 0);
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }

    struct Carried {
        std::vector<int16_t> played;
        std::vector<std::vector<unsigned char>> wire;
    };

    Carried Carry(const std::string& input, const std::string& output, VoiceLink::Network network,
                  int blocks) {
        VoiceLink link(s_dir->File(input), s_dir->File(output), network);
        EXPECT_TRUE(link.Start(GetParam().codec));
        EXPECT_TRUE(link.Run(blocks));
        link.Finish();
        return {soundfixtures::Read(s_dir->File(output)), link.Wire()};
    }

    static soundfixtures::ScratchDir* s_dir;
};

soundfixtures::ScratchDir* SpeechCoders::s_dir = nullptr;

TEST_P(SpeechCoders, SpeechKeepsItsSpectrum) {
    const CoderRow& row = GetParam();
    std::vector<int16_t> input = soundfixtures::Read(s_dir->File("speech.wav"));
    ASSERT_GT(input.size(), 16000u);
    Carried carried = Carry("speech.wav", std::string("speech-") + row.name + ".wav", {},
                            static_cast<int>(input.size() / 160) + 40);
    size_t delay = DelayOf(input, carried.played);
    double distance = SpectralDistanceDb(input, carried.played, delay, row.topHz);
    std::pair<size_t, double> envelope = toneanalysis::BestLag(
        toneanalysis::Envelope(input, 160), toneanalysis::Envelope(carried.played, 160), 30);
    std::printf("%s: delay %zu samples, spectral distance %.2f dB, envelope match %.3f\n", row.name,
                delay, distance, envelope.second);
    EXPECT_LT(distance, row.maxSpectralDistanceDb);
    EXPECT_GT(envelope.second, 0.9);
    // The coders' own delay and the play-out's: well under 100 ms.
    EXPECT_LT(delay, 1600u);
}

TEST_P(SpeechCoders, TheWireCarriesOnePacketEveryThirtyMilliseconds) {
    const CoderRow& row = GetParam();
    Carried carried = Carry("voiced.wav", std::string("wire-") + row.name + ".wav", {}, 300);
    ASSERT_GE(carried.wire.size(), 99u);
    size_t payloadBytes = 0;
    for (size_t i = 0; i < carried.wire.size(); ++i) {
        const std::vector<unsigned char>& packet = carried.wire[i];
        ASSERT_GT(packet.size(), 12u);
        EXPECT_EQ(packet[1] & 0x7F, row.payloadType) << i;
        payloadBytes += packet.size() - 12;
        if (i == 0) continue;
        EXPECT_EQ(uint16_t(Sequence(packet) - Sequence(carried.wire[i - 1])), 1u) << i;
        EXPECT_EQ(Timestamp(packet) - Timestamp(carried.wire[i - 1]), row.timestampStep) << i;
    }
    double kbps = payloadBytes * 8.0 / (carried.wire.size() * 0.030) / 1000;
    std::printf("%s: %zu packets, %.2f kb/s of payload\n", row.name, carried.wire.size(), kbps);
    EXPECT_GE(kbps, row.minKbps);
    EXPECT_LE(kbps, row.maxKbps);
}

TEST_P(SpeechCoders, FivePercentLossLeavesNoGapLongerThanAFrame) {
    const CoderRow& row = GetParam();
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        VoiceLink::Network network;
        network.dropShare = 0.05;
        network.maxDelayBlocks = 2;  // up to 20 ms
        network.seed = seed;
        Carried carried =
            Carry("voiced.wav", std::string("lossy-") + row.name + ".wav", network, 320);
        ASSERT_GE(carried.played.size(), 40000u);
        size_t gap = toneanalysis::LongestGap(carried.played, 4800, 32000, kRate);
        std::printf("%s, seed %u: longest gap %zu samples\n", row.name, seed, gap);
        // Within one frame; and since every loss is concealed with sound, within one block.
        EXPECT_LE(gap, 160u);
    }
}

INSTANTIATE_TEST_SUITE_P(Coders, SpeechCoders, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<CoderRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

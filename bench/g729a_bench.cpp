// G.729 Annex A encoding through the codec-40 packetiser: one packet (two 10 ms frames) per
// iteration from a speech-like signal held in memory. Items are 10 ms frames, so the time per
// item is the cost of one frame, header and word included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "conference/rtppac/CAudioPktG729a.h"
#include "conference/rtppac/RTPPacket.h"

namespace {

const unsigned kSamples = 10 * 8000;
const unsigned kPacketSamples = 160;

std::vector<short> Pcm() {
    std::vector<short> pcm(kSamples);
    for (unsigned i = 0; i < kSamples; ++i) {
        double t = i / 8000.0;
        double envelope = 0.5 + 0.5 * std::sin(2 * M_PI * 3 * t);
        pcm[i] = static_cast<short>(
            12000 * envelope *
            (0.6 * std::sin(2 * M_PI * 220 * t) + 0.3 * std::sin(2 * M_PI * 1330 * t)));
    }
    return pcm;
}

void BM_G729aPackEncode(benchmark::State& state) {
    const std::vector<short> pcm = Pcm();
    CAudioPktG729a packetiser;
    RTPPacket packet(36);
    unsigned at = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            packetiser.PackEncode(pcm.data() + at, kPacketSamples, 7, &packet));
        benchmark::ClobberMemory();
        at = (at + kPacketSamples) % kSamples;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_G729aPackEncode);

}  // namespace

// G.711 coding of 10 s of 8 kHz PCM held in memory, both laws and both directions, next to a
// memcpy of the same 160,000 bytes as the ceiling. Items are samples.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "thirdparty/g711/g711.h"

namespace {

const unsigned kSamples = 10 * 8000;

// Speech-like: a few tones of changing loudness, so codes spread over the segments.
std::vector<short> Pcm() {
    std::vector<short> pcm(kSamples);
    for (unsigned i = 0; i < kSamples; ++i) {
        double t = i / 8000.0;
        double envelope = 0.5 + 0.5 * std::sin(2 * M_PI * 3 * t);
        pcm[i] = static_cast<short>(
            20000 * envelope *
            (0.6 * std::sin(2 * M_PI * 220 * t) + 0.3 * std::sin(2 * M_PI * 1330 * t)));
    }
    return pcm;
}

template <void (*Encode)(unsigned char*, const short*, unsigned int)>
void BM_Encode(benchmark::State& state) {
    const std::vector<short> pcm = Pcm();
    std::vector<unsigned char> codes(kSamples);
    for (auto _ : state) {
        Encode(codes.data(), pcm.data(), kSamples);
        benchmark::DoNotOptimize(codes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK_TEMPLATE(BM_Encode, g711_ulaw_encode)->Name("BM_UlawEncode");
BENCHMARK_TEMPLATE(BM_Encode, g711_alaw_encode)->Name("BM_AlawEncode");

template <void (*Encode)(unsigned char*, const short*, unsigned int),
          void (*Decode)(short*, const unsigned char*, unsigned int)>
void BM_Decode(benchmark::State& state) {
    const std::vector<short> pcm = Pcm();
    std::vector<unsigned char> codes(kSamples);
    Encode(codes.data(), pcm.data(), kSamples);
    std::vector<short> out(kSamples);
    for (auto _ : state) {
        Decode(out.data(), codes.data(), kSamples);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK_TEMPLATE(BM_Decode, g711_ulaw_encode, g711_ulaw_decode)->Name("BM_UlawDecode");
BENCHMARK_TEMPLATE(BM_Decode, g711_alaw_encode, g711_alaw_decode)->Name("BM_AlawDecode");

// The ceiling: copying the PCM's bytes, the least any pass over them costs.
void BM_PcmMemcpy(benchmark::State& state) {
    const std::vector<short> pcm = Pcm();
    std::vector<short> copy(kSamples);
    for (auto _ : state) {
        memcpy(copy.data(), pcm.data(), kSamples * sizeof(short));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
    state.SetBytesProcessed(state.iterations() * kSamples * sizeof(short));
}
BENCHMARK(BM_PcmMemcpy);

}  // namespace

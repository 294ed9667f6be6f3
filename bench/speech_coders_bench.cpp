// The 30 ms coders' CPU: encoding one packet's three 10 ms blocks of speech, and decoding one
// packet, each as a share of the 30 ms of sound it carries (real_time_share; 0.01 is 1 % of a
// core for one stream).
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "conference/VoiceEngine/CodecFactory.h"
#include "conference/VoiceEngine/CodecList.h"
#include "support/SoundFixtures.h"

namespace {

// The benchmark argument is an index into this table, so run 0 measures payload type 103 and run 1
// measures 102.
const int kPayloadTypes[] = {103, 102};
constexpr double kPacketSeconds = 0.030;

// Get overwrites codec on each pass and the loop stops at the match, leaving that entry in place.
// The payload type must therefore be one that CodecList holds.
voe::CodecInst CodecOf(int payloadType) {
    voe::CodecInst codec{};
    for (int i = 0; i < voe::CodecList::Count(); ++i)
        if (voe::CodecList::Get(i, codec) && codec.pltype == payloadType) break;
    return codec;
}

// A spoken sentence at 16 kHz, a whole number of packets long.
std::vector<int16_t> Speech() {
    soundfixtures::ScratchDir dir;
    soundfixtures::MakeSpeech(dir.File("speech.wav"));
    std::vector<int16_t> speech = soundfixtures::Read(dir.File("speech.wav"));
    // 480 samples are 30 ms at 16 kHz. Integer division drops the tail: 50000 samples become 104 *
    // 480 = 49920.
    speech.resize(speech.size() / 480 * 480);
    return speech;
}

void BM_EncodePerPacket(benchmark::State& state) {
    voe::CodecInst codec = CodecOf(kPayloadTypes[state.range(0)]);
    std::unique_ptr<voe::AudioEncoder> encoder = voe::CodecFactory::CreateEncoder(codec);
    std::vector<int16_t> speech = Speech();
    uint8_t payload[1500];
    size_t at = 0;
    // The clock starts after the encoder and speech are ready, so setup isn't charged. std::clock
    // counts processor time for the whole process, not elapsed time.
    std::clock_t started = std::clock();
    for (auto _ : state) {
        // Three blocks of 160 samples make one packet per iteration. The length is a multiple of
        // 160, so the offset wraps exactly to 0 and no block reads past the end.
        for (int block = 0; block < 3; ++block, at = (at + 160) % speech.size())
            benchmark::DoNotOptimize(
                encoder->AddBlock(speech.data() + at, payload, sizeof(payload)));
    }
    double cpuSeconds = double(std::clock() - started) / CLOCKS_PER_SEC;
    // For example, 0.03 s of CPU over 100 packets gives 0.03 / (100 * 0.030) = 0.01.
    state.counters["real_time_share"] = cpuSeconds / (state.iterations() * kPacketSeconds);
    state.SetLabel(codec.plname);
}
BENCHMARK(BM_EncodePerPacket)->DenseRange(0, 1);

// All packets are encoded before the clock starts, so only Decode is timed.
void BM_DecodePerPacket(benchmark::State& state) {
    int payloadType = kPayloadTypes[state.range(0)];
    std::unique_ptr<voe::AudioEncoder> encoder =
        voe::CodecFactory::CreateEncoder(CodecOf(payloadType));
    std::unique_ptr<voe::AudioDecoder> decoder = voe::CodecFactory::CreateDecoder(payloadType);
    std::vector<int16_t> speech = Speech();
    std::vector<std::vector<uint8_t>> packets;
    uint8_t payload[1500];
    for (size_t at = 0; at + 160 <= speech.size(); at += 160) {
        int bytes = encoder->AddBlock(speech.data() + at, payload, sizeof(payload));
        // A block that yields no bytes adds no packet; only positive results are kept, each copied
        // because payload is reused.
        if (bytes > 0) packets.emplace_back(payload, payload + bytes);
    }
    int16_t pcm[voe::AudioDecoder::kMaxPacketSamples];
    size_t next = 0;
    std::clock_t started = std::clock();
    for (auto _ : state) {
        const std::vector<uint8_t>& packet = packets[next];
        // After the last packet the same decoder goes on with the first, without being recreated.
        next = (next + 1) % packets.size();
        benchmark::DoNotOptimize(decoder->Decode(packet.data(), packet.size(), pcm,
                                                 voe::AudioDecoder::kMaxPacketSamples));
    }
    double cpuSeconds = double(std::clock() - started) / CLOCKS_PER_SEC;
    state.counters["real_time_share"] = cpuSeconds / (state.iterations() * kPacketSeconds);
    state.SetLabel(CodecOf(payloadType).plname);
}
BENCHMARK(BM_DecodePerPacket)->DenseRange(0, 1);

}  // namespace

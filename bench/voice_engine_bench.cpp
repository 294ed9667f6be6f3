// The voice engine's figures: mouth to ear through two engines in lock step (10 ms per step,
// so the figure is the pipeline's own delay, free of scheduling), the CPU of the capture path
// and of the receive path per 10 ms block as a share of the block's real time, and opus
// encoding against ffmpeg's libopus on the same speech.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "conference/VoiceEngine/AudioMixer.h"
#include "conference/VoiceEngine/AudioProcessor.h"
#include "conference/VoiceEngine/CodecFactory.h"
#include "conference/VoiceEngine/CodecList.h"
#include "conference/VoiceEngine/EngineTrace.h"
#include "conference/VoiceEngine/OpusAudioEncoder.h"
#include "conference/VoiceEngine/PlayChannel.h"
#include "conference/VoiceEngine/SendChannel.h"
#include "conference/VoiceEngine/WavWriter.h"
#include "support/SoundFixtures.h"
#include "support/ToneAnalysis.h"
#include "support/VoiceLink.h"

namespace {

const BVKVoeCodec kCodecs[] = {1, 2, 3, 4, 5, 6, 7};
const int kPayloadTypes[] = {0, 8, 108, 103, 102, 120};

voe::CodecInst CodecOf(int payloadType) {
    voe::CodecInst codec{};
    for (int i = 0; i < voe::CodecList::Count(); ++i)
        if (voe::CodecList::Get(i, codec) && codec.pltype == payloadType) break;
    return codec;
}

// The first sample at which the 2.5 ms RMS passes a tenth of the tone's.
size_t Onset(const std::vector<int16_t>& x) {
    for (size_t at = 0; at + 40 <= x.size(); at += 8) {
        double e = 0;
        for (size_t i = 0; i < 40; ++i) e += double(x[at + i]) * x[at + i];
        if (std::sqrt(e / 40) > 1000) return at;
    }
    return x.size();
}

// Silence, then a tone burst: the delay from its onset at the microphone to its onset at the
// far speaker. The jitter buffer's share is the time a packet waits in it before it plays.
void BM_MouthToEar(benchmark::State& state) {
    BVKVoeCodec codec = kCodecs[state.range(0)];
    soundfixtures::ScratchDir dir;
    std::vector<int16_t> input(16000, 0);
    std::vector<int16_t> burst = toneanalysis::Tone(1000, 16000, 8000, 16000);
    input.insert(input.end(), burst.begin(), burst.end());
    {
        voe::WavWriter mic(dir.File("mic.wav"));
        mic.Write(input.data(), input.size());
    }
    double ms = 0;
    for (auto _ : state) {
        VoiceLink link(dir.File("mic.wav"), dir.File("out.wav"), {});
        link.Start(codec);
        link.Run(static_cast<int>(input.size() / 160) + 10);
        link.Finish();
        std::vector<int16_t> out = soundfixtures::Read(dir.File("out.wav"));
        ms = (double(Onset(out)) - double(Onset(input))) / 16.0;
    }
    state.counters["mouth_to_ear_ms"] = ms;
    state.SetLabel(codec == 7 ? "speex" : CodecOf(kPayloadTypes[state.range(0)]).plname);
}
BENCHMARK(BM_MouthToEar)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

// The time a packet waits in the jitter buffer on a loopback without jitter: packets arrive as
// the sender completes them and the playout takes a block every 10 ms.
void BM_JitterBufferDelay(benchmark::State& state) {
    int payloadType = kPayloadTypes[state.range(0)];
    voe::EngineTrace trace;
    double waitMs = 0;
    for (auto _ : state) {
        auto channel = std::make_unique<voe::PlayChannel>(1, trace);
        auto encoder = voe::CodecFactory::CreateEncoder(CodecOf(payloadType));
        std::vector<int16_t> tone = toneanalysis::Tone(1000, 16000, 16000, 12000);
        std::vector<int16_t> silence(160, 0);
        uint8_t packet[1500] = {0x80, static_cast<uint8_t>(payloadType)};
        uint16_t sequence = 0;
        int16_t block[160];
        size_t queued = 0, played = 0;
        double waitBlocks = 0;
        for (size_t at = 0; at + 160 <= tone.size(); at += 160) {
            int bytes = encoder->AddBlock(tone.data() + at, packet + 12, sizeof(packet) - 12);
            if (bytes > 0) {
                packet[2] = static_cast<uint8_t>(sequence >> 8);
                packet[3] = static_cast<uint8_t>(sequence++);
                channel->ReceivePacket(packet, 12 + bytes);
                queued += 160 * encoder->BlocksPerPacket();
            }
            if (channel->GetBlock(block)) played += 160;
            waitBlocks += double(queued - played) / 160;
        }
        waitMs = waitBlocks * 10 / (tone.size() / 160);
    }
    state.counters["buffered_ms"] = waitMs;
    state.SetLabel(CodecOf(payloadType).plname);
}
BENCHMARK(BM_JitterBufferDelay)->DenseRange(0, 5)->Iterations(1);

class NullTransport : public voe::Transport {
public:
    bool SendRtp(const uint8_t*, size_t, const voe::PacketOptions&) override { return true; }
    bool SendRtcp(const uint8_t*, size_t) override { return true; }
};

// One 10 ms capture block: echo cancellation, noise suppression, gain control and voice
// detection, then the tap and the encoder. real_time_share is the block's CPU over 10 ms.
void BM_CapturePathPerBlock(benchmark::State& state) {
    int payloadType = kPayloadTypes[state.range(0)];
    voe::AudioProcessor processor;
    processor.SetEcStatus(true);
    processor.SetNsStatus(true);
    processor.SetAgcStatus(true);
    processor.SetVadStatus(true);
    voe::SendChannel channel(0);
    NullTransport transport;
    channel.SetSendCodec(CodecOf(payloadType));
    channel.SetTransport(&transport);
    std::vector<int16_t> tone = toneanalysis::Tone(440, 16000, 16000, 8000);
    size_t at = 0;
    int16_t block[160];
    std::clock_t started = std::clock();
    for (auto _ : state) {
        std::copy(tone.begin() + at, tone.begin() + at + 160, block);
        at = (at + 160) % tone.size();
        processor.AnalyzeRender(block);
        bool voice = true;
        processor.ProcessCapture(block, voice);
        channel.ProcessBlock(block, voice);
    }
    double cpuSeconds = double(std::clock() - started) / CLOCKS_PER_SEC;
    state.counters["real_time_share"] = cpuSeconds / (state.iterations() * 0.010);
    state.SetLabel(CodecOf(payloadType).plname);
}
BENCHMARK(BM_CapturePathPerBlock)->DenseRange(0, 5);

// One 10 ms block of one channel: the packet's share of receiving, decoding and mixing.
void BM_ReceivePathPerBlock(benchmark::State& state) {
    int payloadType = kPayloadTypes[state.range(0)];
    voe::EngineTrace trace;
    auto channel = std::make_unique<voe::PlayChannel>(1, trace);
    auto encoder = voe::CodecFactory::CreateEncoder(CodecOf(payloadType));
    std::vector<int16_t> tone = toneanalysis::Tone(440, 16000, 16000, 8000);
    std::vector<std::vector<uint8_t>> packets;
    uint8_t payload[1500];
    for (size_t at = 0; at + 160 <= tone.size(); at += 160) {
        int bytes = encoder->AddBlock(tone.data() + at, payload, sizeof(payload));
        if (bytes <= 0) continue;
        std::vector<uint8_t> packet = {
            0x80, static_cast<uint8_t>(payloadType), 0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
        packet.insert(packet.end(), payload, payload + bytes);
        packets.push_back(packet);
    }
    int blocksPerPacket = encoder->BlocksPerPacket();
    voe::AudioMixer mixer;
    voe::PlayChannel* mixed[1] = {channel.get()};
    int16_t block[160];
    uint16_t sequence = 0;
    size_t next = 0;
    long blocks = 0;
    std::clock_t started = std::clock();
    for (auto _ : state) {
        if (blocks++ % blocksPerPacket == 0) {
            std::vector<uint8_t>& packet = packets[next];
            next = (next + 1) % packets.size();
            packet[2] = static_cast<uint8_t>(sequence >> 8);
            packet[3] = static_cast<uint8_t>(sequence++);
            channel->ReceivePacket(packet.data(), packet.size());
        }
        mixer.Mix(mixed, 1, 256, block);
    }
    double cpuSeconds = double(std::clock() - started) / CLOCKS_PER_SEC;
    state.counters["real_time_share"] = cpuSeconds / (state.iterations() * 0.010);
    state.SetLabel(CodecOf(payloadType).plname);
}
BENCHMARK(BM_ReceivePathPerBlock)->DenseRange(0, 5);

// Our opus encoding of a minute of speech at 64 kbit/s against ffmpeg's libopus on the same
// file and rate (its time includes starting the program and reading the file).
void BM_OpusEncodeAgainstFfmpeg(benchmark::State& state) {
    soundfixtures::ScratchDir dir;
    soundfixtures::MakeSpeech(dir.File("speech.wav"));
    std::vector<int16_t> speech = soundfixtures::Read(dir.File("speech.wav"));
    std::vector<int16_t> minute;
    while (minute.size() < 16000 * 60) minute.insert(minute.end(), speech.begin(), speech.end());
    minute.resize(16000 * 60);
    {
        voe::WavWriter writer(dir.File("minute.wav"));
        writer.Write(minute.data(), minute.size());
    }
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        voe::OpusAudioEncoder encoder(64000);
        uint8_t payload[1500];
        for (size_t at = 0; at + 160 <= minute.size(); at += 160)
            benchmark::DoNotOptimize(
                encoder.AddBlock(minute.data() + at, payload, sizeof(payload)));
        ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        soundfixtures::Run("ffmpeg -nostdin -hide_banner -v error -y -threads 1 -i '" +
                           dir.File("minute.wav") + "' -c:a libopus -b:a 64k -frame_duration 20 '" +
                           dir.File("minute.opus") + "'");
        theirs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ours_s"] = ours;
    state.counters["ffmpeg_s"] = theirs;
    state.counters["ffmpeg_over_ours"] = theirs / ours;
}
BENCHMARK(BM_OpusEncodeAgainstFfmpeg)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

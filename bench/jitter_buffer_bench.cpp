// Our jitter buffer against libspeexdsp's on one arrival trace: 20 ms packets, 5% lost and
// each delayed by 0 to 20 ms, taken one per 20 ms turn. For each: the share of packets that
// arrived yet were never played (too late), the share of turns concealed, and the mean time a
// played packet spent between being sent and being played.
#include <benchmark/benchmark.h>
#include <speex/speex_jitter.h>

#include <memory>
#include <random>
#include <vector>

#include "conference/VoiceEngine/JitterBuffer.h"

namespace {

// Trace() lays out a reproducible schedule of arrivals by 10 ms tick, and both benchmarks replay
// it with the same seed, so their buffers face identical losses and delays. In each tick the
// arrivals are inserted first; on odd ticks one packet is then requested. A played packet reveals
// its number, from which its sending time and hence its delay follow, and the totals go through
// Outcome to Report().
struct Arrival {
    long tick;  // 10 ms ticks
    uint16_t sequence;
};

constexpr int kPackets = 5000;

// Packet k is sent at tick 2k + 1 and arrives up to two ticks later: packet 3 is sent at 7 and
// arrives at 7, 8 or 9. The last arrival is at most tick 10001 of 10020, which leaves turns to
// drain the buffer. Packets sharing a tick are stored in sending order, so the trace contains no
// reordering.
std::vector<std::vector<Arrival>> Trace(unsigned seed, long& ticks) {
    std::mt19937 random(seed);
    ticks = 2L * kPackets + 20;
    std::vector<std::vector<Arrival>> byTick(ticks);
    for (int k = 0; k < kPackets; ++k) {
        if (std::uniform_real_distribution<double>(0, 1)(random) < 0.05) continue;
        long sent = 2L * k + 1;
        long at = sent + std::uniform_int_distribution<int>(0, 2)(random);
        byTick[at].push_back({at, static_cast<uint16_t>(k)});
    }
    return byTick;
}

struct Outcome {
    double lateShare = 0;
    double concealedShare = 0;
    double meanDelayMs = 0;
};

void Report(benchmark::State& state, const Outcome& outcome) {
    state.counters["late_share"] = outcome.lateShare;
    state.counters["concealed_share"] = outcome.concealedShare;
    state.counters["mean_delay_ms"] = outcome.meanDelayMs;
}

void BM_OwnJitterBuffer(benchmark::State& state) {
    Outcome outcome;
    for (auto _ : state) {
        long ticks = 0;
        auto trace = Trace(11, ticks);
        auto buffer = std::make_unique<voe::JitterBuffer>();
        auto packet = std::make_unique<voe::JitterBuffer::Packet>();
        uint8_t payload[4] = {};
        size_t arrived = 0, played = 0, concealed = 0, turns = 0;
        double delay = 0;
        for (long t = 0; t < ticks; ++t) {
            for (const Arrival& a : trace[t]) {
                voe::RtpView view;
                view.sequence = a.sequence;
                // The number travels in the payload, low byte first, and is rebuilt on playing:
                // 300 is stored as 44 and 1, and 44 | (1 << 8) is 300 again.
                payload[0] = static_cast<uint8_t>(a.sequence);
                payload[1] = static_cast<uint8_t>(a.sequence >> 8);
                view.payload = payload;
                view.payloadLength = 2;
                buffer->Insert(view);
                ++arrived;
            }
            // Turns fall on the odd ticks, the same ones as the sending times, so an undelayed
            // packet can be played in the tick it was sent.
            if (t % 2 != 1) continue;
            ++turns;
            switch (buffer->Next(*packet, false)) {
                case voe::JitterBuffer::kPacket: {
                    int k = packet->data[0] | (packet->data[1] << 8);
                    // Ticks become milliseconds: packet 3, sent at tick 7 and played at tick 9,
                    // adds 20.
                    delay += (t - (2.0 * k + 1)) * 10;
                    ++played;
                    break;
                }
                case voe::JitterBuffer::kLost:
                    ++concealed;
                    break;
                // Still a turn in the denominator, but neither played nor concealed.
                case voe::JitterBuffer::kWaiting:
                    break;
            }
        }
        // If 4750 packets arrived and 4700 were played, the late share is 50 / 4750, about 0.011.
        outcome = {double(arrived - played) / arrived, double(concealed) / turns, delay / played};
    }
    Report(state, outcome);
}
// The trace is fixed, so a single pass yields the counters.
BENCHMARK(BM_OwnJitterBuffer)->Iterations(1);

void BM_SpeexJitterBuffer(benchmark::State& state) {
    Outcome outcome;
    for (auto _ : state) {
        long ticks = 0;
        auto trace = Trace(11, ticks);
        ::JitterBuffer* buffer = jitter_buffer_init(320);
        char payload[4] = {};
        char out[64];
        size_t arrived = 0, played = 0, concealed = 0, turns = 0;
        double delay = 0;
        for (long t = 0; t < ticks; ++t) {
            for (const Arrival& a : trace[t]) {
                JitterBufferPacket packet;
                packet.data = payload;
                packet.len = 2;
                // Timestamps advance by 320 per packet, equal to the span, so consecutive packets
                // adjoin without gaps.
                packet.timestamp = a.sequence * 320u;
                packet.span = 320;
                packet.sequence = a.sequence;
                // Carries the packet number through the buffer for the delay sum; the payload
                // stays zero here.
                packet.user_data = a.sequence;
                jitter_buffer_put(buffer, &packet);
                ++arrived;
            }
            if (t % 2 != 1) continue;
            ++turns;
            JitterBufferPacket packet;
            packet.data = out;
            // Set anew each turn, since the call takes the room available here and overwrites it
            // with the packet's length.
            packet.len = sizeof(out);
            spx_int32_t offset = 0;
            int result = jitter_buffer_get(buffer, &packet, 320, &offset);
            if (result == JITTER_BUFFER_OK) {
                delay += (t - (2.0 * packet.user_data + 1)) * 10;
                ++played;
            } else {
                // Any result other than JITTER_BUFFER_OK counts as concealed.
                ++concealed;
            }
            // Advances the buffer's clock, once per turn and after the packet has been requested.
            jitter_buffer_tick(buffer);
        }
        jitter_buffer_destroy(buffer);
        outcome = {double(arrived - played) / arrived, double(concealed) / turns, delay / played};
    }
    Report(state, outcome);
}
BENCHMARK(BM_SpeexJitterBuffer)->Iterations(1);

}  // namespace

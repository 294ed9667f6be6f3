// The voice's way between participants, each an audio_peer process with its engine on the file
// device, through the test conference server on 127.0.0.1:
// - mouth to ear: A's microphone file clicks once a second; the time from the engine taking
//   the click's block from A's file device to B's engine handing a loud block to B's file
//   device, on the monotonic clock both processes share (median and worst of the clicks, ms);
// - one participant's CPU while three others speak (the server's three play slots, all
//   taken), tones in bursts as speech comes, as a fraction of one core over ten seconds of
//   playout.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "support/AudioPeer.h"
#include "support/SoundFixtures.h"
#include "support/TestConfServer.h"

namespace {

using audiopeer::AudioPeer;

const char kPeer[] = "../tests/audio_peer";

// The process's user and system time so far, in seconds.
double CpuSeconds(pid_t aPid) {
    std::ifstream stat("/proc/" + std::to_string(aPid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stoull(field);
        if (i == 15) system = std::stoull(field);
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

long long Microseconds(const std::string& aLine) {
    const size_t space = aLine.find(' ');
    return space == std::string::npos ? 0 : std::stoll(aLine.substr(space + 1));
}

void BM_MouthToEar(benchmark::State& state) {
    UseBenchHome();
    soundfixtures::ScratchDir dir;
    // Twelve clicks of 20 ms at 1 kHz, one a second, after a second of silence.
    int status = -1;
    soundfixtures::Run("sox -R -n -r 16000 -c 1 -b 16 '" + dir.File("clicks.wav") +
                           "' synth 0.02 sine 1000 vol 0.8 pad 1 0.98 repeat 11",
                       &status);
    if (status != 0) return state.SkipWithError("sox could not make the clicks");
    std::vector<double> latencies;
    for (auto _ : state) {
        TestConfServer server;
        AudioPeer a(server, "bench-mouth", 951, {dir.File("clicks.wav"), "", true}, kPeer);
        AudioPeer b(server, "bench-mouth", 952, {"", dir.File("b-heard.wav"), true}, kPeer);
        if (!a.Joined() || !b.Joined()) return state.SkipWithError("a participant did not join");
        if (!audiopeer::OpenUntilHeard(a, {&b})) return state.SkipWithError("no floor for A");
        for (int click = 0; click < 12; ++click) {
            const std::string spoke = a.Next("spoke ", audiopeer::kPatience);
            if (spoke.empty()) break;
            // The first loud block played after the click was taken.
            std::string heard;
            while ((heard = b.Next("heard ", std::chrono::milliseconds(900))).size() &&
                   Microseconds(heard) < Microseconds(spoke)) {
            }
            if (!heard.empty())
                latencies.push_back((Microseconds(heard) - Microseconds(spoke)) / 1000.0);
        }
        b.Leave();
        a.Leave();
    }
    if (latencies.empty()) return state.SkipWithError("no click arrived");
    std::sort(latencies.begin(), latencies.end());
    state.counters["clicks"] = double(latencies.size());
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["worst_ms"] = latencies.back();
}
BENCHMARK(BM_MouthToEar)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ListenerCpuWhileThreeSpeak(benchmark::State& state) {
    UseBenchHome();
    soundfixtures::ScratchDir dir;
    for (int hz : {440, 660, 880})
        if (!soundfixtures::MakeBursts(dir.File(std::to_string(hz) + ".wav"), hz, 80))
            return state.SkipWithError("sox could not make the tones");
    double fraction = 0;
    for (auto _ : state) {
        TestConfServer server;
        AudioPeer listener(server, "bench-cpu", 960, {"", dir.File("heard.wav")}, kPeer);
        if (!listener.Joined()) return state.SkipWithError("the listener did not join");
        std::vector<std::unique_ptr<AudioPeer>> speakers;
        for (int i = 0; i < 3; ++i) {
            const std::string tone = dir.File(std::to_string(440 + 220 * i) + ".wav");
            speakers.emplace_back(new AudioPeer(server, "bench-cpu", 961 + i, {tone, ""}, kPeer));
            if (!speakers.back()->Joined()) return state.SkipWithError("a speaker did not join");
        }
        for (auto& speaker : speakers)
            if (!audiopeer::OpenUntilHeard(*speaker, {&listener}))
                return state.SkipWithError("a speaker got no floor");
        // Past the start, then ten seconds of three voices.
        if (!audiopeer::WaitForPlayout({&listener}, 2.0))
            return state.SkipWithError("the listener plays nothing");
        const double startPlayout = listener.Playout().Seconds();
        const double startCpu = CpuSeconds(listener.Pid());
        const auto startWall = std::chrono::steady_clock::now();
        if (!audiopeer::WaitForPlayout({&listener}, startPlayout + 10.0))
            return state.SkipWithError("the playout stopped");
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall).count();
        fraction = (CpuSeconds(listener.Pid()) - startCpu) / wall;
        for (auto& speaker : speakers) speaker->Leave();
        listener.Leave();
    }
    state.counters["cpu_fraction_of_core"] = fraction;
}
BENCHMARK(BM_ListenerCpuWhileThreeSpeak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

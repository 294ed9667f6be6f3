// Chat between two participants, each with its own component controller, through the test
// conference server on loopback: messages per second from A to B, and the latency of one
// message (median and 99th percentile of 200).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "BenchHome.h"
#include "support/ControllerParticipant.h"
#include "support/TestConfServer.h"
#include "support/ThreadTestUtil.h"

namespace {

using Clock = std::chrono::steady_clock;

// Lives until the exit sequence: the default connection provider is a singleton on it.
threadtest::TaskThread& MainThread() {
    // Made on first use and shared by both participants of each pair. The pointer is never
    // deleted, so no static destructor ends the thread at exit.
    static threadtest::TaskThread* thread = new threadtest::TaskThread;
    return *thread;
}

struct Pair {
    explicit Pair(TestConfServer& aServer) : a(MainThread()), b(MainThread()) {
        a.Join(aServer.ControllerAddress(), "bench-chat", 901);
        threadtest::WaitUntil([&] { return a.Joined(); }, std::chrono::seconds(20));
        b.Join(aServer.ControllerAddress(), "bench-chat", 902);
        threadtest::WaitUntil([&] { return b.Joined(); }, std::chrono::seconds(20));
        // The all-users channel may come after the join.
        joined = threadtest::WaitUntil(
            [&] {
                // Sent anew each time the condition is tried, until B has counted one. B's count
                // therefore does not start at zero, and the benchmarks measure from a baseline.
                a.Send(0, "w\0", true);
                return b.MessageCount() > 0;
            },
            std::chrono::seconds(20));
    }
    ControllerParticipant a, b;
    bool joined = false;
};

// The length is given because the text holds zero bytes: 11 characters of two bytes each make 22.
// Without it the string would end after the first letter.
const std::string kText("h\0e\0l\0l\0o\0 \0b\0e\0n\0c\0h\0", 22);

void BM_ChatMessagesPerSecond(benchmark::State& aState) {
    UseBenchHome();
    TestConfServer server;
    {
        Pair pair(server);
        if (!pair.joined) aState.SkipWithError("no chat channel");
        const size_t batch = static_cast<size_t>(aState.range(0));
        for (auto _ : aState) {
            // Fixed before sending, so that no arrival is missed: with 3 messages counted and a
            // batch of 1000, the wait is for 1003.
            size_t target = pair.b.MessageCount() + batch;
            // The whole batch is sent within one Run, so the rate does not include a Run for each
            // message.
            pair.a.Run([&] {
                for (size_t i = 0; i < batch; ++i) pair.a.SendHere(0, kText, true);
            });
            if (!threadtest::WaitUntil([&] { return pair.b.MessageCount() >= target; },
                                       std::chrono::seconds(60)))
                aState.SkipWithError("messages lost");
        }
        aState.SetItemsProcessed(aState.iterations() * batch);
    }
}
BENCHMARK(BM_ChatMessagesPerSecond)
    ->ArgName("batch")
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ChatMessageLatency(benchmark::State& aState) {
    UseBenchHome();
    TestConfServer server;
    std::vector<double> micros;
    {
        // The inner block ends both participants while the server still exists.
        Pair pair(server);
        if (!pair.joined) aState.SkipWithError("no chat channel");
        for (auto _ : aState) {
            for (int i = 0; i < 200; ++i) {
                size_t before = pair.b.MessageCount();
                Clock::time_point sent;
                pair.a.Run([&] {
                    // Read inside Run, just before sending, so the time to get there is not part
                    // of the latency.
                    sent = Clock::now();
                    pair.a.SendHere(0, kText, true);
                });
                threadtest::WaitUntil([&] { return pair.b.MessageCount() > before; },
                                      std::chrono::seconds(20));
                std::vector<ControllerParticipant::Received> got = pair.b.Messages();
                // Uses the time stored with the message, not the time this thread noticed it. Only
                // one message is under way at once, so the newest is the one just sent.
                micros.push_back(
                    std::chrono::duration<double, std::micro>(got.back().at - sent).count());
            }
        }
    }
    std::sort(micros.begin(), micros.end());
    // Of 200 sorted samples these are indexes 100 and 198.
    aState.counters["median_us"] = micros[micros.size() / 2];
    aState.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_ChatMessageLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

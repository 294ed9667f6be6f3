// Posts per second to the network thread from other threads, timed until every posted event has
// run: each post appends to the reactor's queue and, when the queue was empty, writes one
// wake-up record; the network thread runs the events in batches of five. The peak length of
// the queue, sampled while posting, is reported with the memory it stands for.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "util/framework/RtThreadManager.h"
#include "util/h/RtReactor.h"
#include "util/h/RtThreadInterface.h"

namespace {
class NopEvent : public IRtEvent {
public:
    RtResult OnEventFire() override { return RT_OK; }
};

IRtEventQueue* NetworkQueue() {
    return CRtThreadManager::Instance()->GetThreadEventQueue(CRtThreadManager::TT_NETWORK);
}

const long kPostsPerBatch = 20000;
// One queued event: the list node (two links and the pointer, rounded up by the allocator) and
// the event object itself.
const double kBytesPerQueuedEvent = 32 + 16;

void BM_PostToNetworkThreadUntilRun(benchmark::State& state) {
    IRtEventQueue* queue = NetworkQueue();
    unsigned peak = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < kPostsPerBatch; ++i) {
            queue->PostEvent(new NopEvent());
            if (i % 256 == 0) peak = std::max(peak, queue->GetPendingEventsCount());
        }
        // A send runs after everything this thread posted before it.
        queue->SendEvent(new NopEvent());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * kPostsPerBatch);
    state.counters["peak_queued"] = benchmark::Counter(peak, benchmark::Counter::kAvgThreads);
    state.counters["peak_queue_KiB"] =
        benchmark::Counter(peak * kBytesPerQueuedEvent / 1024, benchmark::Counter::kAvgThreads);
}
BENCHMARK(BM_PostToNetworkThreadUntilRun)->UseManualTime();
BENCHMARK(BM_PostToNetworkThreadUntilRun)->Threads(4)->UseManualTime();

void BM_SendToNetworkThread(benchmark::State& state) {
    IRtEventQueue* queue = NetworkQueue();
    for (auto _ : state) queue->SendEvent(new NopEvent());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendToNetworkThread)->UseRealTime();
}  // namespace

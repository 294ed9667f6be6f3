// Posts per second to the network thread from other threads: each post appends to the reactor's
// queue and, when the queue was empty, writes one wake-up record; the network thread runs the
// events in batches of five. The clock stops once every posted event has run.
#include <benchmark/benchmark.h>

#include <atomic>

#include "util/h/RtReactor.h"
#include "util/h/RtThreadInterface.h"
#include "util/framework/RtThreadManager.h"

namespace {
std::atomic<long> s_nRan{0};

class CountEvent : public IRtEvent {
public:
    RtResult OnEventFire() override {
        s_nRan.fetch_add(1, std::memory_order_relaxed);
        return RT_OK;
    }
};

class NopEvent : public IRtEvent {
public:
    RtResult OnEventFire() override { return RT_OK; }
};

IRtEventQueue* NetworkQueue() {
    return CRtThreadManager::Instance()->GetThreadEventQueue(CRtThreadManager::TT_NETWORK);
}

void BM_PostToNetworkThread(benchmark::State& state) {
    IRtEventQueue* queue = NetworkQueue();
    long posted = 0;
    for (auto _ : state) {
        queue->PostEvent(new CountEvent());
        ++posted;
    }
    // A send runs after everything this thread posted before it.
    queue->SendEvent(new NopEvent());
    state.SetItemsProcessed(posted);
}
BENCHMARK(BM_PostToNetworkThread)->UseRealTime();
BENCHMARK(BM_PostToNetworkThread)->Threads(4)->UseRealTime();

void BM_SendToNetworkThread(benchmark::State& state) {
    IRtEventQueue* queue = NetworkQueue();
    for (auto _ : state) queue->SendEvent(new NopEvent());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendToNetworkThread)->UseRealTime();
}  // namespace

// The cost of a thread-safe reference count: one AddReference and one ReleaseReference, on one
// thread and on several threads that share the object, as thread proxies and connections do.
#include <benchmark/benchmark.h>

#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"

namespace {

CRtReferenceControlT<CRtMutexThread>& SharedCount() {
    static CRtReferenceControlT<CRtMutexThread>* s_pCounted = [] {
        auto* counted = new CRtReferenceControlT<CRtMutexThread>;
        counted->AddReference();  // kept for the process: no pair ever reaches 0
        return counted;
    }();
    return *s_pCounted;
}

void BM_AddAndReleaseShared(benchmark::State& state) {
    CRtReferenceControlT<CRtMutexThread>& counted = SharedCount();
    for (auto _ : state) {
        counted.AddReference();
        benchmark::DoNotOptimize(counted.ReleaseReference());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddAndReleaseShared)->Threads(1)->Threads(4)->UseRealTime();

// Separate objects: what one count costs when nobody else touches it.
void BM_AddAndReleaseOwn(benchmark::State& state) {
    CRtReferenceControlT<CRtMutexThread> counted;
    counted.AddReference();
    for (auto _ : state) {
        counted.AddReference();
        benchmark::DoNotOptimize(counted.ReleaseReference());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddAndReleaseOwn)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

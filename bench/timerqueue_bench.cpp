// Scheduling and cancelling many timers on one queue: the cost per operation must grow no
// faster than the logarithm of the number of timers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "BenchHome.h"
#include "util/framework/RtTimerQueueOrderedList.h"

namespace {

class NoHandler : public IRtTimerHandler {
public:
    void OnTimeout(const CRtTimeValue&, void*) override {}
};

// Intervals spread over a minute, so that new timers land all over the order.
std::vector<CRtTimeValue> Intervals(size_t aCount) {
    std::mt19937 random(7);
    std::vector<CRtTimeValue> intervals;
    for (size_t i = 0; i < aCount; ++i) {
        intervals.emplace_back(static_cast<long>(1 + random() % 60),
                               static_cast<int>(random() % 1000000));
    }
    return intervals;
}

void BM_ScheduleThenCancelAll(benchmark::State& aState) {
    UseBenchHome();
    size_t count = static_cast<size_t>(aState.range(0));
    std::vector<NoHandler> handlers(count);
    std::vector<CRtTimeValue> intervals = Intervals(count);
    CRtTimerQueueOrderedList queue;
    for (auto _ : aState) {
        for (size_t i = 0; i < count; ++i)
            queue.ScheduleTimer(&handlers[i], nullptr, intervals[i], 1);
        for (size_t i = 0; i < count; ++i) queue.CancelTimer(&handlers[count - 1 - i]);
    }
    aState.SetItemsProcessed(aState.iterations() * count * 2);
    aState.counters["ns_per_op"] = benchmark::Counter(
        static_cast<double>(aState.iterations() * count * 2),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ScheduleThenCancelAll)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);

// One timer rescheduled and cancelled among many others that stay.
void BM_RescheduleAmongMany(benchmark::State& aState) {
    UseBenchHome();
    size_t count = static_cast<size_t>(aState.range(0));
    std::vector<NoHandler> handlers(count);
    std::vector<CRtTimeValue> intervals = Intervals(count);
    CRtTimerQueueOrderedList queue;
    for (size_t i = 0; i < count; ++i) queue.ScheduleTimer(&handlers[i], nullptr, intervals[i], 1);
    NoHandler moving;
    size_t next = 0;
    for (auto _ : aState) {
        queue.ScheduleTimer(&moving, nullptr, intervals[next], 1);
        queue.CancelTimer(&moving);
        next = (next + 1) % count;
    }
    aState.SetItemsProcessed(aState.iterations() * 2);
}
BENCHMARK(BM_RescheduleAmongMany)->RangeMultiplier(10)->Range(1000, 1000000);

}  // namespace

// The facades' thread switch, with a task thread standing for the library's main thread and
// doubles standing for the components: a posted 1 KiB chat message (calls per second and the
// time until the component runs it), a sent document command's round trip, and the heap
// allocations and message-block duplicates that one moved call costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "conference/IOSAdapter/CAdapterChat.h"
#include "conference/IOSAdapter/CAdapterDs.h"
#include "h/SDKInterfaces/interfaces.h"
#include "support/ThreadTestUtil.h"
#include "util/h/RtMessageBlock.h"

// Every operator new of the process is counted. The C library's own entry points serve them,
// so the compiler does not pair them with the malloc and free of other code.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void __libc_free(void*);

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t aSize) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = __libc_malloc(aSize ? aSize : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* aPointer) noexcept { __libc_free(aPointer); }
void operator delete(void* aPointer, std::size_t) noexcept { __libc_free(aPointer); }

namespace {

using Clock = std::chrono::steady_clock;

// Lives until the exit sequence, like the library's main thread.
threadtest::TaskThread& MainThread() {
    static threadtest::TaskThread* thread = new threadtest::TaskThread;
    return *thread;
}

// Counts the messages it gets and notes when the last one arrived; copies nothing.
struct CountingChat : IChat {
    int SendData(unsigned int, const char*, int, const char*, int, bool) override {
        lastRun.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        received.fetch_add(1, std::memory_order_release);
        return 0;
    }
    void SendChatPermission(int) override {}
    std::atomic<long> received{0};
    std::atomic<Clock::rep> lastRun{0};
};

struct IdleDs : IDs {
    int SendCommend(void*) override { return 0; }
};

const std::string kName("B\0o\0", 4);
const std::string kMessage(1024, 'm');  // 1 KiB of text

bool WaitForCount(const CountingChat& aChat, long aCount) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (aChat.received.load(std::memory_order_acquire) < aCount) {
        if (Clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

void Percentiles(benchmark::State& aState, std::vector<double>& aMicros) {
    std::sort(aMicros.begin(), aMicros.end());
    aState.counters["median_us"] = aMicros[aMicros.size() / 2];
    aState.counters["p99_us"] = aMicros[aMicros.size() * 99 / 100];
}

void BM_PostedChatMessagesPerSecond(benchmark::State& aState) {
    UseBenchHome();
    CountingChat chat;
    CAdapterChat facade(MainThread().Get(), &chat);
    const long batch = aState.range(0);
    long sent = 0;
    for (auto _ : aState) {
        for (long i = 0; i < batch; ++i)
            facade.SendData(0, kName.data(), 4, kMessage.data(), 1024, true);
        sent += batch;
        if (!WaitForCount(chat, sent)) aState.SkipWithError("messages lost");
    }
    aState.SetItemsProcessed(sent);
}
BENCHMARK(BM_PostedChatMessagesPerSecond)
    ->ArgName("batch")
    ->Arg(10000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PostedChatMessageUntilTheComponentRunsIt(benchmark::State& aState) {
    UseBenchHome();
    CountingChat chat;
    CAdapterChat facade(MainThread().Get(), &chat);
    std::vector<double> micros;
    for (auto _ : aState) {
        for (long i = 1; i <= 2000; ++i) {
            Clock::time_point posted = Clock::now();
            facade.SendData(0, kName.data(), 4, kMessage.data(), 1024, true);
            if (!WaitForCount(chat, i)) aState.SkipWithError("message lost");
            Clock::time_point ran(Clock::duration(chat.lastRun.load()));
            micros.push_back(std::chrono::duration<double, std::micro>(ran - posted).count());
        }
    }
    Percentiles(aState, micros);
}
BENCHMARK(BM_PostedChatMessageUntilTheComponentRunsIt)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SentDocumentCommandRoundTrip(benchmark::State& aState) {
    UseBenchHome();
    IdleDs ds;
    CAdapterDs facade(MainThread().Get(), &ds);
    std::string command;
    std::vector<double> micros;
    for (auto _ : aState) {
        Clock::time_point start = Clock::now();
        facade.SendCommend(&command);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Percentiles(aState, micros);
}
BENCHMARK(BM_SentDocumentCommandRoundTrip)->Iterations(5000)->UseRealTime();

// Heap allocations on both threads and block duplicates, from the call until the component has
// run it; the caller's two blocks live on its stack.
void BM_CostOfOneMovedChatMessage(benchmark::State& aState) {
    UseBenchHome();
    CountingChat chat;
    CAdapterChat facade(MainThread().Get(), &chat);
    long calls = 0, allocations = 0, duplicates = 0, directAllocations = 0;
    for (auto _ : aState) {
        long allocBefore = g_allocations.load();
        int blocksBefore = CRtMessageBlock::s_block_createcount.load();
        facade.SendData(0, kName.data(), 4, kMessage.data(), 1024, true);
        WaitForCount(chat, ++calls);
        allocations += g_allocations.load() - allocBefore;
        duplicates += CRtMessageBlock::s_block_createcount.load() - blocksBefore - 2;
    }
    // The same call made on the main thread takes the direct path.
    MainThread().Run([&] {
        long before = g_allocations.load();
        facade.SendData(0, kName.data(), 4, kMessage.data(), 1024, true);
        directAllocations = g_allocations.load() - before;
    });
    aState.counters["allocs_per_moved_call"] = static_cast<double>(allocations) / calls;
    aState.counters["block_duplicates_per_moved_call"] = static_cast<double>(duplicates) / calls;
    aState.counters["allocs_per_direct_call"] = static_cast<double>(directAllocations);
}
BENCHMARK(BM_CostOfOneMovedChatMessage)->Iterations(1000)->UseRealTime();

}  // namespace

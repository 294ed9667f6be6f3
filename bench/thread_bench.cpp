// Cross-thread calls as components make them: a task thread posts to the main thread, which
// posts back; and the rate at which posted events run on the main thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "BenchHome.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"

namespace {

typedef std::chrono::steady_clock Clock;

// The library's start-up: this thread is adopted, then the main loop moves to its own thread.
CRtThreadManager* StartThreads() {
    static CRtThreadManager* s_pManager = [] {
        UseBenchHome();
        CRtThreadManager* pManager = CRtThreadManager::Instance();
        pManager->GetThread(CRtThreadManager::TT_MAIN)
            ->CreateIndirection(CRtThreadManager::TT_MAIN, CRtThreadManager::TF_JOINABLE);
        return pManager;
    }();
    return s_pManager;
}

// Lives on a task thread: each round trip starts there, crosses to the main thread and ends
// back there.
class Pinger {
public:
    Pinger(IRtEventQueue* aOwn, IRtEventQueue* aMain) : m_pOwn(aOwn), m_pMain(aMain) {}

    void Start_i() {
        m_Sent = Clock::now();
        m_pMain->PostEvent(Bind::bind(this, &Pinger::Bounce_i));
    }
    void Bounce_i() { m_pOwn->PostEvent(Bind::bind(this, &Pinger::Back_i)); }
    void Back_i() {
        m_Took = Clock::now() - m_Sent;
        m_bDone.store(true, std::memory_order_release);
    }

    Clock::duration RoundTrip() {
        m_bDone.store(false, std::memory_order_relaxed);
        m_pOwn->PostEvent(Bind::bind(this, &Pinger::Start_i));
        while (!m_bDone.load(std::memory_order_acquire)) std::this_thread::yield();
        return m_Took;
    }

private:
    IRtEventQueue* m_pOwn;
    IRtEventQueue* m_pMain;
    Clock::time_point m_Sent;
    Clock::duration m_Took{};
    std::atomic<bool> m_bDone{false};
};

void BM_RoundTripTaskToMainAndBack(benchmark::State& aState) {
    CRtThreadManager* pManager = StartThreads();
    CRtThread* pTask = nullptr;
    pManager->CreateUserTaskThread(pTask);
    Pinger pinger(pTask->GetEventQueue(), pManager->GetThreadEventQueue(CRtThreadManager::TT_MAIN));
    std::vector<double> micros;
    for (auto _ : aState) {
        double us = std::chrono::duration<double, std::micro>(pinger.RoundTrip()).count();
        micros.push_back(us);
        aState.SetIterationTime(us / 1e6);
    }
    std::sort(micros.begin(), micros.end());
    aState.counters["median_us"] = micros[micros.size() / 2];
    aState.counters["p99_us"] = micros[micros.size() * 99 / 100];
    pTask->Stop();
    pTask->Join();
    pTask->Destory(0);
}
BENCHMARK(BM_RoundTripTaskToMainAndBack)->UseManualTime()->Iterations(20000);

class Sink {
public:
    void Count_i() { m_nCount.fetch_add(1, std::memory_order_relaxed); }
    long Count() const { return m_nCount.load(std::memory_order_relaxed); }

private:
    std::atomic<long> m_nCount{0};
};

// Posted from another thread in bursts; timed until the main thread has run every one.
void BM_PostedEventsToTheMainThread(benchmark::State& aState) {
    CRtThreadManager* pManager = StartThreads();
    IRtEventQueue* pMain = pManager->GetThreadEventQueue(CRtThreadManager::TT_MAIN);
    const long kBurst = 10000;
    Sink sink;
    long expected = 0;
    for (auto _ : aState) {
        for (long i = 0; i < kBurst; ++i) pMain->PostEvent(Bind::bind(&sink, &Sink::Count_i));
        expected += kBurst;
        while (sink.Count() < expected) std::this_thread::yield();
    }
    aState.SetItemsProcessed(expected);
}
BENCHMARK(BM_PostedEventsToTheMainThread)->Unit(benchmark::kMillisecond);

}  // namespace

// The shared-desktop viewer at 1920 x 1080: pictures per second through the codec queue and
// the decoding thread, with the decoding thread's CPU time per picture, and the decoding
// thread's idle CPU while nothing is shared. Each figure is taken for the thread as built
// (waiting on the queue) and for the loop it replaces (a 2 ms poll that clears a 1 MiB buffer
// each turn), which delivers the same pictures.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "BenchHome.h"
#include "conference/AS/AsBrowserThread.h"
#include "conference/AS/CRtCodecQueue.h"
#include "conference/AS/CRtH264Codec.h"
#include "h/SDKInterfaces/interfaces.h"
#include "support/H264TestCodec.h"
#include "support/VideoPictures.h"
#include "util/framework/RtThreadManager.h"

namespace {

// Feeds 60 encoded pictures per batch through the process-wide codec queue and counts what the
// consumer decodes, be it AsBrowserThread reporting to a CountingSink or a PollingLoop with its
// own counter. Each benchmark calls Prepare, starts its consumer, then measures over batches of
// pictures or seconds of sleep. CPU figures come from the consumer thread's own clock, so the
// benchmark thread's work stays out. Queue and codec are singletons, so one consumer must be
// joined before the next benchmark starts another, or both would take frames from the same queue.
constexpr int W = 1920, H = 1080, kFrames = 60;

// Travels beside each frame in the queue; the reader needs key to tell the decoder whether the
// picture starts afresh.
struct Side {
    int reserved;
    int key;
};

// A second of a moving desktop, key frame first, as the viewer's reassembly queues it.
const std::vector<std::vector<uint8_t>>& Frames() {
    // Encoded once, on the first call. Prepare makes that call ahead of the timed loop, so no
    // encoding is measured.
    static std::vector<std::vector<uint8_t>> frames = [] {
        std::vector<std::vector<uint8_t>> made;
        CBrenH264Encoder encoder;
        // A nonzero result counts as failure. The empty list then stays for the whole process, and
        // Prepare turns it into a benchmark error.
        if (encoder.Initialize(h264test::Params(W, H, VIDEO_FORMAT_I420, 4 * 1024 * 1024, 30), 1))
            return made;
        for (int i = 0; i < kFrames; ++i)
            made.push_back(h264test::Encode(encoder, videotest::GradientI420(W, H, i)).Stream());
        return made;
    }();
    return frames;
}

// The pictures must go in encoding order, since later ones may build on earlier ones. Only index 0
// is marked as key, so each batch can follow the last picture of the batch before.
void QueueAll(CRtCodecQueue& aQueue) {
    const auto& frames = Frames();
    for (size_t i = 0; i < frames.size(); ++i) {
        Side side = {0, i == 0 ? 1 : 0};
        aQueue.Write(const_cast<unsigned char*>(frames[i].data()),
                     static_cast<int>(frames[i].size()), &side, sizeof(side));
    }
}

// Processor seconds on the given thread's clock: 2 s and 500,000,000 ns give 2.5.
double CpuSeconds(clockid_t aClock) {
    timespec t{};
    clock_gettime(aClock, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

class CountingSink : public IASSink {
public:
    // Atomic because the decoding thread raises it while the benchmark thread polls it in WaitFor.
    std::atomic<int> pictures{0};
    void OnRecieveData_Browser(void*, int, SendDataType) override { ++pictures; }
    void OnStartDeskTop_Browser() override {}
    void OnStopDeskTop_Browser() override {}
    void OnInitialize_Browser(int, int) override {}
    void OnApplyDeskTopControl(bool) override {}
    void OnApplyDeskTopControlRqst(unsigned int) override {}
    void PushKeybMouseData2UI(_tagActionNode*) override {}
    void OnApplyDeskTopGrantCtrlRqst() override {}
    void OnCancleApplyDeskTopCtrlRqst() override {}
    void OnApplyCancleCtrl() override {}
    void OnAdmissionControl(int) override {}
    void OnAsSharefailure(int) override {}
    void OnDecodeMode_Browser(bool) override {}
};

// Gives up silently after 60 seconds, so callers add the pictures that really came rather than
// assume kFrames.
void WaitFor(const std::atomic<int>& aCount, int aWanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (aCount < aWanted && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The loop the decoding thread replaces: every 2 ms, clear the 1 MiB read buffer and poll.
class PollingLoop {
public:
    explicit PollingLoop(CRtCodecQueue& aQueue) : m_queue(aQueue), m_thread([this] { Run(); }) {}
    ~PollingLoop() { Stop(); }
    // May be called twice: after the first join the thread is no longer joinable, so the
    // destructor's call does nothing more. Once it returns, cpu holds the thread's final figure.
    void Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    std::atomic<int> pictures{0};
    std::atomic<double> cpu{0};

private:
    void Run() {
        const double start = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        std::vector<unsigned char> buffer(AsBrowserThread::kReadCapacity);
        while (!m_stop) {
            // The sleep and the clearing come before the queue is checked, so idle turns pay for
            // both. At one picture a turn, a batch of 60 takes at least 120 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::memset(buffer.data(), 0, buffer.size());
            int length = 0, sideLength = 0;
            Side side = {0, 0};
            if (m_queue.GetNodeNum() == 0 ||
                !m_queue.Read(buffer.data(), static_cast<int>(buffer.size()), length, &side,
                              sizeof(side), sideLength))
                continue;
            char* out = nullptr;
            int outLength = 0;
            unsigned int flags = 0;
            if (CRtH264Codec::GetInstance()->DecodeFromH264Tag(
                    &out, outLength, &flags, reinterpret_cast<char*>(buffer.data()), length,
                    side.key, 1))
                ++pictures;
            cpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start;
        }
        // Turns without a picture skip the update above, so this last one adds them. Without it an
        // idle run would report 0.
        cpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start;
    }

    CRtCodecQueue& m_queue;
    std::atomic<bool> m_stop{false};
    // Declared last so that the counters and the stop flag are initialised before the thread
    // starts using them.
    std::thread m_thread;
};

// After SkipWithError the caller still runs on, but its timed loop makes no iterations; hence the
// callers' guard against dividing by zero pictures.
void Prepare(benchmark::State& aState) {
    UseBenchHome();
    if (Frames().size() != kFrames) aState.SkipWithError("no frames");
    CRtH264Codec::GetInstance()->Initialize(0, 0, 0, 0, W, H);
    CRtCodecQueue::GetInstance()->Reset();
}

void BM_Pictures1080p_WaitingThread(benchmark::State& aState) {
    Prepare(aState);
    CountingSink sink;
    AsBrowserThread thread;
    thread.SetHardDecode(false);
    thread.SetBrowserSink(&sink);
    thread.Create(CRtThreadManager::Instance()->GetAndIncreamUserType());
    clockid_t clock;
    // The clock belongs to the decoding thread, so it can be had only after Create and must be
    // read for the last time before the thread is stopped and joined.
    pthread_getcpuclockid(thread.GetThreadHandle(), &clock);
    double cpu = 0;
    int pictures = 0;
    for (auto _ : aState) {
        // The sink's count is never reset, so each batch is measured from where the last one
        // ended.
        const int before = sink.pictures;
        const double cpuBefore = CpuSeconds(clock);
        QueueAll(*CRtCodecQueue::GetInstance());
        WaitFor(sink.pictures, before + kFrames);
        cpu += CpuSeconds(clock) - cpuBefore;
        pictures += sink.pictures - before;
    }
    thread.Stop();
    thread.Join();
    aState.counters["pictures_per_s"] = benchmark::Counter(pictures, benchmark::Counter::kIsRate);
    aState.counters["decode_cpu_ms_per_picture"] = pictures ? 1000 * cpu / pictures : 0;
}
// Real time, because the decoding happens on another thread while this one mostly sleeps; its own
// CPU time would make the rate far too high.
BENCHMARK(BM_Pictures1080p_WaitingThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Pictures1080p_PollingLoop(benchmark::State& aState) {
    Prepare(aState);
    // Destroyed on return, which joins the thread, so it cannot take pictures from the next
    // benchmark's queue.
    PollingLoop loop(*CRtCodecQueue::GetInstance());
    int pictures = 0;
    for (auto _ : aState) {
        const int before = loop.pictures;
        QueueAll(*CRtCodecQueue::GetInstance());
        WaitFor(loop.pictures, before + kFrames);
        pictures += loop.pictures - before;
    }
    aState.counters["pictures_per_s"] = benchmark::Counter(pictures, benchmark::Counter::kIsRate);
    aState.counters["decode_cpu_ms_per_picture"] = pictures ? 1000 * loop.cpu / pictures : 0;
}
BENCHMARK(BM_Pictures1080p_PollingLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// One second with nothing shared: the idle thread's CPU time, in milliseconds per second.
void BM_IdleSecond_WaitingThread(benchmark::State& aState) {
    Prepare(aState);
    CountingSink sink;
    AsBrowserThread thread;
    thread.SetBrowserSink(&sink);
    thread.Create(CRtThreadManager::Instance()->GetAndIncreamUserType());
    clockid_t clock;
    pthread_getcpuclockid(thread.GetThreadHandle(), &clock);
    double cpu = 0;
    int seconds = 0;
    for (auto _ : aState) {
        const double before = CpuSeconds(clock);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        cpu += CpuSeconds(clock) - before;
        ++seconds;
    }
    thread.Stop();
    thread.Join();
    aState.counters["idle_cpu_ms_per_s"] = 1000 * cpu / seconds;
}
BENCHMARK(BM_IdleSecond_WaitingThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_IdleSecond_PollingLoop(benchmark::State& aState) {
    Prepare(aState);
    double cpu = 0;
    int seconds = 0;
    for (auto _ : aState) {
        PollingLoop loop(*CRtCodecQueue::GetInstance());
        std::this_thread::sleep_for(std::chrono::seconds(1));
        // Joins before cpu is read, so the figure covers this loop's whole life, idle turns
        // included.
        loop.Stop();
        cpu += loop.cpu;
        ++seconds;
    }
    aState.counters["idle_cpu_ms_per_s"] = 1000 * cpu / seconds;
}
BENCHMARK(BM_IdleSecond_PollingLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

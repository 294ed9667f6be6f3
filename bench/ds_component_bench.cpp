// Document sharing between two participants, each with its own component controller, through
// the test conference server on loopback: a presenter's annotation until it reaches the other
// participant's sink (median and 99th percentile of 200); the scratch-buffer fill each
// annotation once paid; and, on the in-process bus, a three-page document of 500 KiB pictures
// from PageData at A to the last picture at B.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <vector>

#include "BenchHome.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "conference/Ds/CDSCmdNewAnt.h"
#include "conference/Ds/CDSCmdNewDoc.h"
#include "conference/Ds/CDSCmdNewPage.h"
#include "conference/Ds/CDSCmdPageData.h"
#include "conference/Ds/CDSCmdSwitchPage.h"
#include "conference/Ds/Component/CDs.h"
#include "conference/Ds/Component/DsBus.h"
#include "conference/Ds/IDSComponent.h"
#include "support/ControllerParticipant.h"
#include "support/FakeSDService.h"
#include "support/TestConfServer.h"
#include "support/ThreadTestUtil.h"

namespace {

using Clock = std::chrono::steady_clock;

threadtest::TaskThread& MainThread() {
    static threadtest::TaskThread* thread = new threadtest::TaskThread;
    return *thread;
}

// Counts the annotations that reach a participant; called on the library's main thread.
class CountingSink : public IDsSink {
public:
    void OnCommend(void* aCommand) override {
        if (static_cast<CDSCmdBase*>(aCommand)->GetCmdType() == DSCMD_NEWANT) ++annotations;
        if (static_cast<CDSCmdBase*>(aCommand)->GetCmdType() == DSCMD_NEWDOC) ++documents;
    }
    std::atomic<int> annotations{0};
    std::atomic<int> documents{0};
};

double Percentile(std::vector<double> aValues, double aShare) {
    std::sort(aValues.begin(), aValues.end());
    return aValues[static_cast<size_t>(aShare * (aValues.size() - 1))];
}

void BM_DsAnnotationToPeerSink(benchmark::State& aState) {
    UseBenchHome();
    FakeSDService files;
    files.answerWithinCall = true;
    TestConfServer server;
    ControllerParticipant a(MainThread()), b(MainThread());
    CountingSink sinkA, sinkB;
    a.Run([&] { a.Components().m_pDS->SetSink(&sinkA); });
    b.Run([&] { b.Components().m_pDS->SetSink(&sinkB); });
    a.Join(server.ControllerAddress(), "bench-ds", 911);
    threadtest::WaitUntil([&] { return a.Joined(); }, std::chrono::seconds(20));
    b.Join(server.ControllerAddress(), "bench-ds", 912);
    threadtest::WaitUntil([&] { return b.Joined(); }, std::chrono::seconds(20));
    int doc = -1;
    auto onChannel = [](ControllerParticipant& aWho) {
        unsigned channel = 0;
        aWho.Run([&] { channel = aWho.Components().m_pDS->GetDs()->GetDsChanUserTop(); });
        return channel != 0;
    };
    // The document session and its channels come after the join; a document sent before the
    // other participant is on the channel never reaches it, so the next try makes another.
    bool ready = threadtest::WaitUntil([&] { return onChannel(a) && onChannel(b); },
                                       std::chrono::seconds(20)) &&
                 threadtest::WaitUntil(
                     [&] {
                         a.Run([&] {
                             CDSCmdNewDoc newDoc;
                             newDoc.Init(0, "board", 0);
                             newDoc.SetDocType(5);
                             doc = a.Components().m_pDS->SendCommend(&newDoc);
                             CDSCmdNewPage page;
                             page.Init(static_cast<unsigned>(doc), 1, 640, 480);
                             page.SetDocType(5);
                             a.Components().m_pDS->SendCommend(&page);
                         });
                         return threadtest::WaitUntil([&] { return sinkB.documents > 0; },
                                                      std::chrono::milliseconds(500));
                     },
                     std::chrono::seconds(20));
    if (!ready) {
        aState.SkipWithError("no document reached the other participant");
        return;
    }
    std::vector<double> latencies;
    for (auto _ : aState) {
        int target = sinkB.annotations + 1;
        Clock::time_point start = Clock::now();
        a.Run([&] {
            bvkconf::CBrenAntLine line;
            bvkconf::__tagPoint points[2] = {{1, 1}, {200, 100}};
            line.SetPoints(points, 2);
            CDSCmdNewAnt draw;
            draw.Init(static_cast<unsigned>(doc), 1, &line);
            a.Components().m_pDS->SendCommend(&draw);
        });
        if (!threadtest::WaitUntil([&] { return sinkB.annotations >= target; },
                                   std::chrono::seconds(10))) {
            aState.SkipWithError("annotation lost");
            break;
        }
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (!latencies.empty()) {
        aState.counters["median_ms"] = Percentile(latencies, 0.5);
        aState.counters["p99_ms"] = Percentile(latencies, 0.99);
    }
    a.Exit();
    b.Exit();
}
BENCHMARK(BM_DsAnnotationToPeerSink)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);

// What each annotation sent once cost before it went out: zero-filling the 2 MiB scratch buffer.
void BM_DsScratchBufferFill(benchmark::State& aState) {
    std::vector<unsigned char> buffer(0x200000);
    for (auto _ : aState) {
        std::memset(buffer.data(), 0, buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DsScratchBufferFill)->Unit(benchmark::kMicrosecond);

// A three-page document of 500 KiB pictures on the in-process bus: PageData at A until the last
// page's picture is at B's sink (each page shown in turn, as a presenter does).
void BM_DsThreePagesToLastPicture(benchmark::State& aState) {
    std::string picture(500 * 1024, '\0');
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 131);
    for (auto _ : aState) {
        aState.PauseTiming();
        dsbus::Bus bus;
        dsbus::Participant& a = bus.Join(0x10000, CBrenRosterInfo::ROLE_PRESENTER);
        dsbus::Participant& b = bus.Join(0x20000, 0);
        bus.Enrol(a);
        bus.Enrol(b);
        CDSCmdNewDoc newDoc;
        newDoc.Init(0, "slides", 3);
        unsigned doc = static_cast<unsigned>(a.Send(newDoc));
        for (unsigned page = 1; page <= 3; ++page) {
            CDSCmdNewPage newPage;
            newPage.Init(doc, page, 1024, 768);
            a.Send(newPage);
        }
        bus.Pump();
        aState.ResumeTiming();
        for (unsigned page = 1; page <= 3; ++page) {
            CDSCmdPageData data;
            data.Init(doc, page, static_cast<unsigned>(picture.size()),
                      reinterpret_cast<unsigned char*>(&picture[0]), 1024, 768);
            data.SetPictureType(5);
            a.Send(data);
            if (page > 1) {
                CDSCmdSwitchPage show;
                show.Init(doc, page);
                a.Send(show);
            }
            bus.Pump();
        }
        if (b.sink.Count(DSCMD_PAGEDATA) != 3 || b.sink.Last(DSCMD_PAGEDATA)->bits != picture)
            aState.SkipWithError("a picture did not arrive whole");
    }
}
BENCHMARK(BM_DsThreePagesToLastPicture)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

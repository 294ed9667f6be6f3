// The shared-data session's share path: SendShareData of a 32 KiB block to a file service that
// keeps nothing and confirms within the call, from another thread (the call copies the block
// and posts it to the conference thread) and on the conference thread (the block goes straight
// to the service and its confirmation to the sink). Median and 99th percentile of one call, in
// microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

#include "BenchHome.h"
#include "support/ShareDataFixture.h"

namespace {

using H = ConferenceHarness;
const CSessionKey kDocs(RT_SESS_TYPE_PD, 2);
const CBrenSID kUser(CBrenSID::IType(2), 5, 10, 2, 0);
const unsigned kBlock = 32 * 1024;
const int kCallsPerRound = 1000;

class CountingShareSink : public IShareDataSink {
public:
    void OnSendShareDataConfirm(unsigned int, unsigned int, int) override { ++confirms; }
    void OnRetrieveShareDataConfirm(unsigned int, unsigned int, unsigned int,
                                    unsigned char*) override {}
    std::atomic<long> confirms{0};
};

struct EnrolledDocs {
    EnrolledDocs() {
        UseBenchHome();
        service.answerWithinCall = true;
        h.command.keepSent = false;
        h.JoinToEnrolled();
        session = sdtest::Announce(h, kDocs);
        sdtest::AskToEnroll(h, session, &sink, &shareSink);
        sdtest::AnswerEnroll(h, kDocs, kUser);
        if (FakeSDService::Group* group = sdtest::GroupOf(service, h)) group->keepCalls = false;
    }
    ~EnrolledDocs() { h.Release(); }

    FakeSDService service;
    conftest::RecordingSessionSink sink;
    CountingShareSink shareSink;
    H h;
    ISessionClient* session = nullptr;
};

void Report(benchmark::State& aState, std::vector<double>& aMicros) {
    std::sort(aMicros.begin(), aMicros.end());
    aState.counters["median_us"] = aMicros[aMicros.size() / 2];
    aState.counters["p99_us"] = aMicros[aMicros.size() * 99 / 100];
}

// Argument 0: from this thread; 1: on the conference thread.
void BM_SendShareData32K(benchmark::State& aState) {
    const bool onConference = aState.range(0) != 0;
    EnrolledDocs docs;
    if (!docs.session) {
        aState.SkipWithError("no session");
        return;
    }
    std::vector<unsigned char> block(kBlock, 0x3C);
    std::vector<double> micros;
    micros.reserve(20 * kCallsPerRound);
    unsigned blockHandle = 0;
    auto round = [&] {
        for (int i = 0; i < kCallsPerRound; ++i) {
            auto start = std::chrono::steady_clock::now();
            docs.session->SendShareData(1, ++blockHandle, kBlock, block.data(), 0);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    };
    for (auto _ : aState) {
        if (onConference) {
            docs.h.Run(round);
        } else {
            round();
            // The posted blocks are shared before the next round, so the queue stays short.
            docs.h.Poke();
        }
    }
    Report(aState, micros);
    if (docs.shareSink.confirms != static_cast<long>(aState.iterations()) * kCallsPerRound)
        aState.SkipWithError("blocks lost");
}
BENCHMARK(BM_SendShareData32K)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"conference_thread"})
    ->Iterations(20)
    ->UseRealTime();

}  // namespace

// The roster store with 1,000 participants: each added, then each updated once. The store
// logs one info line per record it looks at, so the figures are taken with the info level on
// and off.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchHome.h"
#include "conference/ConfData/CConfData.h"

namespace {

constexpr unsigned kParticipants = 1000;

std::vector<CBrenRosterInfo> Records() {
    std::vector<CBrenRosterInfo> records;
    for (unsigned seq = 1; seq <= kParticipants; ++seq) {
        records.emplace_back(CBrenSID(CBrenSID::IType(2), 7, seq, 1, 0), CCmUserID(seq, 1),
                             CRtString("N\0a\0m\0e\0", 8), 0x10000000u, 0, "");
    }
    return records;
}

void BM_RosterAddThenUpdate(benchmark::State& aState) {
    UseBenchHome();
    const bool infoOn = aState.range(0) != 0;
    CRtLog::Instance()->SetLogLevel(infoOn ? 2 : 0);
    const std::vector<CBrenRosterInfo> records = Records();
    for (auto _ : aState) {
        CConfData store;
        for (const CBrenRosterInfo& record : records)
            store.UpdateCBrenRosterInfo(record, UPDATE_ROSTER_ADD);
        for (const CBrenRosterInfo& record : records)
            store.UpdateCBrenRosterInfo(record, UPDATE_ROSTER_CHANGE);
        benchmark::DoNotOptimize(store.HaveH323());
    }
    CRtLog::Instance()->SetLogLevel(0);
    // Two operations per participant: one add and one update.
    aState.SetItemsProcessed(aState.iterations() * 2 * kParticipants);
    aState.counters["us_per_op"] =
        benchmark::Counter(2.0 * kParticipants * aState.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RosterAddThenUpdate)
    ->ArgName("info_log")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

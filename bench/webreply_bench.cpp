// Parsing the site's conference-list reply, the largest reply a client reads routinely.
#include <benchmark/benchmark.h>

#include <vector>

#include "conference/WebAccess/ConferenceListHandle.h"
#include "support/TestConfSite.h"

// Times the parsing of one reply that is built once, before the timed loop, so building it stays
// out of the figure. Each pass starts with two empty lists and must get result 0 and 1000 entries
// across both, or the benchmark is marked as failed. The lists hold raw pointers, so each pass
// deletes its entries, and that cost is part of the time.
static void BM_ConferenceListReply1000(benchmark::State& state) {
    const CRtString reply = TestConfSite::ConferenceListXml(500, 500);
    for (auto _ : state) {
        std::vector<WAConfInfo*> own, pub;
        int rv = ConferenceListHandle("http://site.test/").Parse(reply, own, pub);
        if (rv != 0 || own.size() + pub.size() != 1000) state.SkipWithError("parse failed");
        for (WAConfInfo* conf : own) delete conf;
        for (WAConfInfo* conf : pub) delete conf;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
}
BENCHMARK(BM_ConferenceListReply1000)->Unit(benchmark::kMillisecond);

// The conference client's join: from the join-parameter text to OnJoinConference(0) through
// the test conference server on loopback, median and 99th percentile of 100 joins.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "BenchHome.h"
#include "Common/connmgr/CRtIMConnProvider.h"
#include "support/ConfClientDoubles.h"
#include "support/TestConfServer.h"
#include "support/ThreadTestUtil.h"

namespace {

class JoinSink : public confclienttest::RecordingSink {
public:
    void OnJoinConference(int aResult) override {
        // The result is stored before the flag, so a thread that sees `joined` as true also reads
        // the result that belongs to it.
        result = aResult;
        joined = true;
    }
    std::atomic<bool> joined{false};
    // Starts at -1, which is not the success value 0, so a join that times out is reported as
    // failed too.
    std::atomic<int> result{-1};
};

void BM_JoinParametersToJoined(benchmark::State& aState) {
    UseBenchHome();
    TestConfServer server;
    threadtest::TaskThread thread;
    std::unique_ptr<CRtIMConnProvider> provider;
    // The provider is made, used and destroyed on the task thread, the same one that runs the
    // clients.
    thread.Run([&] { provider.reset(new CRtIMConnProvider); });
    std::vector<double> millis;
    for (auto _ : aState) {
        for (unsigned user = 1; user <= 100; ++user) {
            // Every user number yields its own meeting number, so user 3 joins bench-3 and the 100
            // joins share only the server, the site and the provider.
            std::string xml = "<r><message><confId>1</confId><ps><p><n>MeetingNo</n><v>bench-" +
                              std::to_string(user) + "</v></p><p><n>SiteID</n><v>1</v></p>" +
                              "<p><n>UserID</n><v>" + std::to_string(user) +
                              "</v></p><p><n>ControllerList</n><v>" + server.ControllerAddress() +
                              "</v></p></ps></message></r>";
            JoinSink sink;
            std::unique_ptr<confclienttest::ProviderConfClient> client;
            // The clock starts before the work is handed to the thread, so the figure includes the
            // hand-over and the making of the client as well as the join.
            auto start = std::chrono::steady_clock::now();
            thread.Run([&] {
                client.reset(new confclienttest::ProviderConfClient(provider.get()));
                client->SetSink(&sink);
                client->JoinConference(xml.c_str(), static_cast<int>(xml.size()));
            });
            threadtest::WaitUntil([&] { return sink.joined.load(); }, std::chrono::seconds(20));
            millis.push_back(std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
            if (sink.result != 0) aState.SkipWithError("join failed");
            // Left to the end of the scope, the client would be destroyed on the benchmark's
            // thread; here it goes on the task thread, while its sink still exists.
            thread.Run([&] { client.reset(); });
        }
    }
    // Follows the last client's destruction, since each client was given a plain pointer to the
    // provider.
    thread.Run([&] { provider.reset(); });
    std::sort(millis.begin(), millis.end());
    // With 100 samples the median is index 50, the 51st smallest, and the 99th percentile is index
    // 99, which is the slowest join.
    aState.counters["median_ms"] = millis[millis.size() / 2];
    aState.counters["p99_ms"] = millis[millis.size() * 99 / 100];
}
BENCHMARK(BM_JoinParametersToJoined)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

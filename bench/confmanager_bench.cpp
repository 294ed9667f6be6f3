// The manager's join on loopback: from JoinConf to OnJoinConf(0), through the site's lookup
// and join requests and the test conference server, median and 99th percentile of 100 joins.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "h/SDKInterfaces/interfaces.h"
#include "support/ConfManagerDoubles.h"
#include "support/TestConfServer.h"
#include "support/TestConfSite.h"

namespace {

std::string P(const std::string& aName, const std::string& aValue) {
    return "<p><n>" + aName + "</n><v>" + aValue + "</v></p>";
}

void BM_JoinConfToOnJoinConf(benchmark::State& aState) {
    UseBenchHome();
    TestConfServer server;
    TestConfSite::Config config;
    config.joinReply = "<result><return>0</return><message><confId>1</confId><ps>" +
                       P("MeetingNo", "bench-manager") + P("SiteID", "42") + P("UserID", "5") +
                       P("UserInfoName", "{userName}") +
                       P("ControllerList", server.ControllerAddress()) + "</ps></message></result>";
    TestConfSite site(config);
    initSDK();
    confmanagertest::RecordingManagerSink sink;
    IConfManager* manager = getConfManager();
    manager->SetSink(&sink);
    if (manager->SetSite(site.Url().c_str(), false) != 0 || manager->Login("ann", "pa ss&word"))
        aState.SkipWithError("site refused");
    std::vector<double> millis;
    for (auto _ : aState) {
        for (int join = 0; join < 100; ++join) {
            sink.Clear();
            auto start = std::chrono::steady_clock::now();
            manager->JoinConf("123456", "", "Bench");
            bool answered = sink.WaitFor(1, std::chrono::milliseconds(20000));
            millis.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            if (!answered || sink.Texts()[0] != "JoinConf 0") {
                aState.SkipWithError("join failed");
                break;
            }
            manager->LeaveConf();
            sink.WaitFor(2, std::chrono::milliseconds(20000));
        }
    }
    releaseSDK();
    if (millis.empty()) return;
    std::sort(millis.begin(), millis.end());
    aState.counters["median_ms"] = millis[millis.size() / 2];
    aState.counters["p99_ms"] = millis[millis.size() * 99 / 100];
}
BENCHMARK(BM_JoinConfToOnJoinConf)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

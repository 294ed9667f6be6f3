// A file of 20 MiB and 200 MiB (in blocks of 256 KiB) and of 1 GiB (in blocks of 1 MiB, as the
// fetcher's pulls from the server go two blocks per 100 ms tick) shared block by block through
// the test
// shared-data server (a process of its own) and fetched by two participants (each a process of
// its own): A pushes the whole file to the server, then B pulls it from the server, then C
// takes it from B over a peer link. Reported per size, each also as a ratio to one copy of the
// same bytes over a plain TCP connection on 127.0.0.1 made in the same run (1 is as fast as
// that copy, 2 twice as slow): the seconds and MB/s of the push, of the pull and of the peer
// fetch; the processor milliseconds per MB of the pusher, the puller and the server; and the
// peak resident memory of the three participants, beside the bound they must stay under: the
// file cache's 64 MiB ceiling plus 64 MiB.
//
// Needs the programs test_sd_server and sd_peer of the build's tests folder. Run by hand; each
// step waits at most ten minutes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "support/PeerProgram.h"
#include "support/SDSharePattern.h"

namespace {

using std::chrono::seconds;

const unsigned int kSeed = 41;
const double kMB = 1024.0 * 1024.0;
const double kResidentBoundMiB = 64 + 64;
const seconds kPatience(600);

std::string Field(const std::string& aLine, const std::string& aKey) {
    std::istringstream words(aLine);
    std::string word;
    while (words >> word)
        if (word.compare(0, aKey.size() + 1, aKey + "=") == 0) return word.substr(aKey.size() + 1);
    return std::string();
}

std::unique_ptr<PeerProgram> Participant(const std::string& aHome, const std::string& aName,
                                         const std::vector<std::string>& aArgs) {
    const std::string home = aHome + "/" + aName;
    std::filesystem::create_directories(home);
    setenv("BRVK_RT_HOME", home.c_str(), 1);
    return std::unique_ptr<PeerProgram>(new PeerProgram("../tests/sd_peer", aArgs));
}

void PushPullAndPeer(benchmark::State& aState) {
    const unsigned int blocks = static_cast<unsigned int>(aState.range(0));
    const unsigned int blockSize = static_cast<unsigned int>(aState.range(1)) * 1024;
    const double megabytes = double(blocks) * blockSize / kMB;
    char home[] = "/tmp/confkit-sd-share-bench-XXXXXX";
    if (!mkdtemp(home)) {
        aState.SkipWithError("no home");
        return;
    }
    const double tcp = benchproc::LoopbackTcpCopySeconds(
        static_cast<unsigned long long>(blocks) * blockSize, blockSize,
        [blockSize](unsigned int aBlock) {
            return SDSharePattern(blockSize, SDShareBlockSeed(kSeed, aBlock + 1));
        });
    for (auto _ : aState) {
        setenv("BRVK_RT_HOME", home, 1);
        PeerProgram server("../tests/test_sd_server", {});
        const std::string line = server.LineStartingWith("test_sd_server", seconds(10));
        const std::string controller = Field(line, "controller");
        if (controller.empty()) {
            aState.SkipWithError(("no server: " + line).c_str());
            break;
        }
        const std::vector<std::string> common = {"--controller", "tcp://" + controller, "--blocks",
                                                 std::to_string(blocks)};
        auto with = [&](std::vector<std::string> aArgs) {
            aArgs.insert(aArgs.begin() + 1, common.begin(), common.end());
            return aArgs;
        };
        auto a = Participant(home, "a",
                             with({"share", "--block-size", std::to_string(blockSize), "--seed",
                                   std::to_string(kSeed)}));
        const std::string file = a->LineStartingWith("file=", seconds(30));
        double serverCpu = benchproc::CpuSeconds(server.Pid());
        const double pusherCpu = benchproc::CpuSeconds(a->Pid());
        const std::string shared = a->LineStartingWith("share-done", kPatience);
        const double pushCpu = benchproc::CpuSeconds(a->Pid()) - pusherCpu;
        const double serverPushCpu = benchproc::CpuSeconds(server.Pid()) - serverCpu;
        const std::vector<std::string> fetch = {
            "fetch", "--file", Field(file, "file"), "--fmid", Field(file, "fmid"), "--listen"};
        auto b = Participant(home, "b", with(fetch));
        if (b->LineStartingWith("joined", seconds(30)).empty()) {
            aState.SkipWithError("the puller did not join");
            break;
        }
        serverCpu = benchproc::CpuSeconds(server.Pid());
        const double pullerCpu = benchproc::CpuSeconds(b->Pid());
        const std::string fetched = b->LineStartingWith("fetch-done", kPatience);
        const double pullCpu = benchproc::CpuSeconds(b->Pid()) - pullerCpu;
        const double serverPullCpu = benchproc::CpuSeconds(server.Pid()) - serverCpu;
        auto c = Participant(home, "c", with(fetch));
        const std::string fromPeer = c->LineStartingWith("fetch-done", kPatience);
        if (shared.empty() || fetched.empty() || fromPeer.empty()) {
            aState.SkipWithError("a participant did not finish");
            break;
        }
        if (Field(fetched, "md5") != Field(fromPeer, "md5")) {
            aState.SkipWithError("the fetched files differ");
            break;
        }
        const double push = std::stod(Field(shared, "seconds"));
        const double pull = std::stod(Field(fetched, "seconds"));
        const double peer = std::stod(Field(fromPeer, "seconds"));
        aState.counters["tcp_copy_s"] = tcp;
        aState.counters["tcp_MB/s"] = megabytes / tcp;
        aState.counters["push_s"] = push;
        aState.counters["push_MB/s"] = megabytes / push;
        aState.counters["push_ratio"] = push / tcp;
        aState.counters["pull_s"] = pull;
        aState.counters["pull_MB/s"] = megabytes / pull;
        aState.counters["pull_ratio"] = pull / tcp;
        aState.counters["peer_s"] = peer;
        aState.counters["peer_MB/s"] = megabytes / peer;
        aState.counters["peer_ratio"] = peer / tcp;
        aState.counters["peer_p2p_MB"] = std::stod(Field(fromPeer, "p2p")) / kMB;
        aState.counters["pusher_cpu_ms_per_MB"] = pushCpu * 1000.0 / megabytes;
        aState.counters["puller_cpu_ms_per_MB"] = pullCpu * 1000.0 / megabytes;
        aState.counters["server_push_cpu_ms_per_MB"] = serverPushCpu * 1000.0 / megabytes;
        aState.counters["server_pull_cpu_ms_per_MB"] = serverPullCpu * 1000.0 / megabytes;
        const double peaks[] = {benchproc::MemoryMiB(a->Pid(), "VmHWM"),
                                benchproc::MemoryMiB(b->Pid(), "VmHWM"),
                                benchproc::MemoryMiB(c->Pid(), "VmHWM")};
        aState.counters["pusher_peak_rss_MiB"] = peaks[0];
        aState.counters["puller_peak_rss_MiB"] = peaks[1];
        aState.counters["peer_peak_rss_MiB"] = peaks[2];
        aState.counters["server_peak_rss_MiB"] = benchproc::MemoryMiB(server.Pid(), "VmHWM");
        aState.counters["rss_bound_MiB"] = kResidentBoundMiB;
        bool within = true;
        for (double peak : peaks) within = within && peak > 0 && peak < kResidentBoundMiB;
        aState.counters["rss_within_bound"] = within ? 1 : 0;
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

}  // namespace

// Blocks and KiB per block: 20 MiB, 200 MiB, 1 GiB.
BENCHMARK(PushPullAndPeer)
    ->Args({80, 256})
    ->Args({800, 256})
    ->Args({1024, 1024})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// A 50 MiB file offered and downloaded between two file-transfer participants, each a process
// of its own (the ft_peer program), through the test conference server and the test
// shared-data server on 127.0.0.1, with the component's own 1 ms pumps. Counters: MB/s of the
// storing (offer until the other lists it) and of the download, each also as a ratio to a
// plain copy of the same bytes over one TCP connection on 127.0.0.1 in the same run (in 64 KiB
// pieces, the transfer's block size; 1 is as fast as that copy), processor milliseconds per MB
// of the offering and of the downloading process, and the peak resident memory of both.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "support/ParticipantProcess.h"
#include "support/TestConfServer.h"
#include "support/TestProviderController.h"
#include "support/TestSDServer.h"

namespace {

namespace fs = std::filesystem;
using Millis = std::chrono::milliseconds;

const size_t kFileBytes = 50u << 20;
const double kMB = 1024.0 * 1024.0;
const Millis kPatience(300000);

double Since(std::chrono::steady_clock::time_point aStart) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - aStart).count();
}

std::string Word(const std::string& aLine, int aIndex) {
    std::istringstream words(aLine);
    std::string word;
    for (int i = 0; i <= aIndex; ++i) words >> word;
    return word;
}

void BM_FtLoopbackOfferAndDownload50MiB(benchmark::State& state) {
    std::string folder = (fs::temp_directory_path() / "ft-bench-XXXXXX").string();
    if (!mkdtemp(&folder[0])) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const fs::path source = fs::path(folder) / "source.bin";
    {
        std::vector<char> bytes(kFileBytes);
        for (size_t i = 0; i < kFileBytes; ++i) bytes[i] = char((i * 2654435761u) >> 13);
        std::ofstream(source, std::ios::binary).write(bytes.data(), std::streamsize(kFileBytes));
    }
    const double tcp = benchproc::LoopbackTcpCopySeconds(kFileBytes, 64 * 1024, [](unsigned int) {
        std::string piece(64 * 1024, 0);
        for (size_t i = 0; i < piece.size(); ++i) piece[i] = char((i * 2654435761u) >> 13);
        return piece;
    });
    double storeSeconds = 0, downloadSeconds = 0, offerCpu = 0, downloadCpu = 0;
    double offerPeak = 0, downloadPeak = 0;
    int round = 0;
    for (auto _ : state) {
        TestSDServer sd;
        TestConfServer conf;
        const TransportAddress store = sd.Address();
        conf.Controller().AnswerSDGroupPing(0, TestSDServer::SERVER_NUMBER, {store}, store);
        const std::string meeting = "bench" + std::to_string(round++);
        ParticipantProcess a("../tests/ft_peer", {"--controller", conf.ControllerAddress().c_str(),
                                                  "--meeting", meeting, "--user", "11"});
        ParticipantProcess b("../tests/ft_peer", {"--controller", conf.ControllerAddress().c_str(),
                                                  "--meeting", meeting, "--user", "12"});
        if (a.Await("joined ").empty() || b.Await("joined ").empty()) {
            state.SkipWithError("a participant did not join");
            break;
        }
        // The session's channels come after the join: small offers go out until B lists one.
        bool listed = false;
        for (int attempt = 0; attempt < 20 && !listed; ++attempt) {
            const fs::path probe = fs::path(folder) / ("probe" + std::to_string(attempt));
            std::ofstream(probe) << "probe";
            a.Tell("offer " + probe.string() + " probe");
            listed = !b.Await("info " + probe.filename().string() + " ", Millis(3000)).empty();
        }
        if (!listed) {
            state.SkipWithError("offers never reached the other");
            break;
        }
        auto start = std::chrono::steady_clock::now();
        double cpu = benchproc::CpuSeconds(a.Pid());
        a.Tell("offer " + source.string() + " bench");
        const std::string info = b.Await("info source.bin ", kPatience);
        storeSeconds += Since(start);
        offerCpu += benchproc::CpuSeconds(a.Pid()) - cpu;
        if (info.empty()) {
            state.SkipWithError("the offer never reached the other");
            break;
        }
        const std::string handle = Word(info, 2);
        const fs::path target = fs::path(folder) / "target.bin";
        start = std::chrono::steady_clock::now();
        cpu = benchproc::CpuSeconds(b.Pid());
        b.Tell("download " + handle + " " + target.string());
        const bool done = !b.Await("down " + handle + " 100", kPatience).empty();
        downloadSeconds += Since(start);
        downloadCpu += benchproc::CpuSeconds(b.Pid()) - cpu;
        std::error_code ignored;
        if (!done || fs::file_size(target, ignored) != kFileBytes) {
            state.SkipWithError("the download did not finish");
            break;
        }
        fs::remove(target, ignored);
        offerPeak = std::max(offerPeak, benchproc::MemoryMiB(a.Pid(), "VmHWM"));
        downloadPeak = std::max(downloadPeak, benchproc::MemoryMiB(b.Pid(), "VmHWM"));
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    const double megabytes = kFileBytes / kMB * double(state.iterations());
    state.counters["tcp_MB/s"] = kFileBytes / kMB / tcp;
    state.counters["store_MB/s"] = megabytes / storeSeconds;
    state.counters["store_ratio"] = storeSeconds / double(state.iterations()) / tcp;
    state.counters["download_MB/s"] = megabytes / downloadSeconds;
    state.counters["download_ratio"] = downloadSeconds / double(state.iterations()) / tcp;
    state.counters["offer_peak_rss_MiB"] = offerPeak;
    state.counters["download_peak_rss_MiB"] = downloadPeak;
    state.counters["offer_cpu_ms_per_MB"] = offerCpu * 1000 / megabytes;
    state.counters["download_cpu_ms_per_MB"] = downloadCpu * 1000 / megabytes;
}
// One run: each starts two processes and a conference, and moves the file twice.
BENCHMARK(BM_FtLoopbackOfferAndDownload50MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

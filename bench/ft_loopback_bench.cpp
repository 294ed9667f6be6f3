// A 50 MiB file offered and downloaded between two file-transfer participants, each a process
// of its own (the ft_peer program), through the test conference server and the test
// shared-data server on 127.0.0.1, with the component's own 1 ms pumps. Counters: MB/s of the
// storing (offer until the other lists it) and of the download, and processor milliseconds
// per MB of the offering and of the downloading process. ft_bench's length-packaged TCP copy
// of the same file is the yardstick.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// User plus system processor seconds the process has used so far.
double ProcessCpuSeconds(pid_t aPid) {
    std::ifstream stat("/proc/" + std::to_string(aPid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) user = std::stoull(field);
        if (index == 15) system = std::stoull(field);
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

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
    double storeSeconds = 0, downloadSeconds = 0, offerCpu = 0, downloadCpu = 0;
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
        double cpu = ProcessCpuSeconds(a.Pid());
        a.Tell("offer " + source.string() + " bench");
        const std::string info = b.Await("info source.bin ", kPatience);
        storeSeconds += Since(start);
        offerCpu += ProcessCpuSeconds(a.Pid()) - cpu;
        if (info.empty()) {
            state.SkipWithError("the offer never reached the other");
            break;
        }
        const std::string handle = Word(info, 2);
        const fs::path target = fs::path(folder) / "target.bin";
        start = std::chrono::steady_clock::now();
        cpu = ProcessCpuSeconds(b.Pid());
        b.Tell("download " + handle + " " + target.string());
        const bool done = !b.Await("down " + handle + " 100", kPatience).empty();
        downloadSeconds += Since(start);
        downloadCpu += ProcessCpuSeconds(b.Pid()) - cpu;
        std::error_code ignored;
        if (!done || fs::file_size(target, ignored) != kFileBytes) {
            state.SkipWithError("the download did not finish");
            break;
        }
        fs::remove(target, ignored);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    const double megabytes = kFileBytes / kMB * double(state.iterations());
    state.counters["store_MB/s"] = megabytes / storeSeconds;
    state.counters["download_MB/s"] = megabytes / downloadSeconds;
    state.counters["offer_cpu_ms_per_MB"] = offerCpu * 1000 / megabytes;
    state.counters["download_cpu_ms_per_MB"] = downloadCpu * 1000 / megabytes;
}
// One run: each starts two processes and a conference, and moves the file twice.
BENCHMARK(BM_FtLoopbackOfferAndDownload50MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// A 20 MiB file shared block by block through the test shared-data server (a process of its
// own) and fetched by two participants (each a process of its own): B from the server while A
// is still sharing, C from B over a peer link. Reported: the seconds from A's first ShareBlock
// to the last block at B, and C's seconds for the whole file, each also as a ratio to one copy
// of the same bytes over a length-packaged TCP connection on 127.0.0.1; and the server's CPU
// per MB relayed.
//
// Needs the programs test_sd_server and sd_peer of the build's tests folder.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/PeerProgram.h"
#include "support/SDSharePattern.h"

namespace {

using std::chrono::seconds;

const unsigned int kBlocks = 80;
const unsigned int kBlockSize = 256 * 1024;
const double kMegabytes = double(kBlocks) * kBlockSize / (1024.0 * 1024.0);

std::string Field(const std::string& aLine, const std::string& aKey) {
    std::istringstream words(aLine);
    std::string word;
    while (words >> word)
        if (word.compare(0, aKey.size() + 1, aKey + "=") == 0) return word.substr(aKey.size() + 1);
    return std::string();
}

// CPU seconds (user and system) a process has used so far.
double CpuSeconds(pid_t aPid) {
    std::ifstream stat("/proc/" + std::to_string(aPid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// One copy of the file over one TCP connection on 127.0.0.1, each block behind its length.
double TcpCopySeconds() {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    socklen_t len = sizeof(sa);
    getsockname(listener, reinterpret_cast<sockaddr*>(&sa), &len);
    listen(listener, 1);
    std::vector<std::string> blocks;
    for (unsigned int block = 1; block <= kBlocks; ++block)
        blocks.push_back(SDSharePattern(kBlockSize, SDShareBlockSeed(41, block)));

    const auto start = std::chrono::steady_clock::now();
    std::thread reader([listener] {
        int fd = accept(listener, nullptr, nullptr);
        std::vector<char> buffer(kBlockSize);
        for (unsigned int block = 0; block < kBlocks; ++block) {
            uint32_t length = 0;
            if (recv(fd, &length, sizeof(length), MSG_WAITALL) != sizeof(length)) break;
            if (recv(fd, buffer.data(), length, MSG_WAITALL) != static_cast<ssize_t>(length)) break;
        }
        close(fd);
    });
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    for (const std::string& bytes : blocks) {
        uint32_t length = static_cast<uint32_t>(bytes.size());
        send(fd, &length, sizeof(length), 0);
        send(fd, bytes.data(), bytes.size(), 0);
    }
    reader.join();
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(fd);
    close(listener);
    return took;
}

std::unique_ptr<PeerProgram> Participant(const std::string& aHome, const std::string& aName,
                                         const std::vector<std::string>& aArgs) {
    const std::string home = aHome + "/" + aName;
    std::filesystem::create_directories(home);
    setenv("BRVK_RT_HOME", home.c_str(), 1);
    return std::unique_ptr<PeerProgram>(new PeerProgram("../tests/sd_peer", aArgs));
}

void ShareAndFetch(benchmark::State& aState) {
    char home[] = "/tmp/confkit-sd-share-bench-XXXXXX";
    if (!mkdtemp(home)) {
        aState.SkipWithError("no home");
        return;
    }
    const double tcp = TcpCopySeconds();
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
                                                 std::to_string(kBlocks)};
        auto with = [&](std::vector<std::string> aArgs) {
            aArgs.insert(aArgs.begin() + 1, common.begin(), common.end());
            return aArgs;
        };
        const double cpuBefore = CpuSeconds(server.Pid());
        auto a = Participant(
            home, "a", with({"share", "--block-size", std::to_string(kBlockSize), "--seed", "41"}));
        const std::string file = a->LineStartingWith("file=", seconds(30));
        auto b = Participant(home, "b",
                             with({"fetch", "--file", Field(file, "file"), "--fmid",
                                   Field(file, "fmid"), "--listen"}));
        const std::string shared = a->LineStartingWith("share-done", seconds(240));
        const std::string fetched = b->LineStartingWith("fetch-done", seconds(240));
        const double cpuAfter = CpuSeconds(server.Pid());
        auto c = Participant(home, "c",
                             with({"fetch", "--file", Field(file, "file"), "--fmid",
                                   Field(file, "fmid"), "--listen"}));
        const std::string fromPeer = c->LineStartingWith("fetch-done", seconds(240));
        if (shared.empty() || fetched.empty() || fromPeer.empty()) {
            aState.SkipWithError("a participant did not finish");
            break;
        }
        const double shareToB =
            (std::stod(Field(fetched, "end")) - std::stod(Field(shared, "start"))) / 1e6;
        const double peer = std::stod(Field(fromPeer, "seconds"));
        aState.counters["share_to_b_s"] = shareToB;
        aState.counters["share_to_b_ratio"] = shareToB / tcp;
        aState.counters["peer_s"] = peer;
        aState.counters["peer_ratio"] = peer / tcp;
        aState.counters["peer_p2p_MB"] = std::stod(Field(fromPeer, "p2p")) / (1024.0 * 1024.0);
        aState.counters["tcp_copy_s"] = tcp;
        aState.counters["server_cpu_ms_per_MB"] = (cpuAfter - cpuBefore) * 1000.0 / kMegabytes;
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

}  // namespace

BENCHMARK(ShareAndFetch)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

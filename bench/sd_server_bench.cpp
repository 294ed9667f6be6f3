// The test shared-data server in a process of its own relaying 20 MiB: one client pushes a
// file of 64 KiB blocks, another pulls every block back as soon as it can. Reports the seconds of
// the relay, as a ratio to the same bytes copied over one length-prefixed TCP connection on
// loopback, and the server process's CPU per MB relayed.
#include <benchmark/benchmark.h>
#include <libgen.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDDataPush.h"
#include "Common/sdcommon/pdu/CSDFileInfoUpdate.h"
#include "support/Loopback.h"
#include "support/SDRawClient.h"
#include "util/filemanager/FMFileID.h"

using sdtestpeer::RawClient;

namespace {

using Clock = std::chrono::steady_clock;
const unsigned int kBlockLen = 64 * 1024;
const unsigned int kBlocks = 320;  // 20 MiB
const unsigned int kFile = 0x00123401;
const double kMB = kBlocks * static_cast<double>(kBlockLen) / 1e6;

// Runs the test server's program beside this one (a forked copy of a process with threads
// could not start its own); answers its port, 0 on failure.
unsigned short StartServer(pid_t& aChild, bool aHoldConfirms) {
    char self[4096] = {0};
    if (readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0) return 0;
    std::string program = std::string(dirname(self)) + "/../tests/test_sd_server";
    int fds[2];
    if (pipe(fds) != 0) return 0;
    aChild = fork();
    if (aChild == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        if (aHoldConfirms)
            execl(program.c_str(), program.c_str(), "--hold-push-confirms", nullptr);
        else
            execl(program.c_str(), program.c_str(), nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::string line;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    size_t colon = line.rfind(':');
    return colon == std::string::npos
               ? 0
               : static_cast<unsigned short>(std::atoi(line.c_str() + colon + 1));
}

double StopServer(pid_t aChild) {
    kill(aChild, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(aChild, &status, 0, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

double Seconds(Clock::time_point aStart) {
    return std::chrono::duration<double>(Clock::now() - aStart).count();
}

// The same bytes over one TCP connection on loopback, each block behind its 4-byte length.
double CopyOverTcp() {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = LoopbackAddress(0);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    listen(listener, 1);
    Clock::time_point start = Clock::now();
    std::thread sender([&] {
        int out = socket(AF_INET, SOCK_STREAM, 0);
        connect(out, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        std::string block(4 + kBlockLen, 'x');
        uint32_t prefix = kBlockLen;
        memcpy(&block[0], &prefix, 4);
        for (unsigned int i = 0; i < kBlocks; ++i)
            for (size_t sent = 0; sent < block.size();) {
                ssize_t n = send(out, block.data() + sent, block.size() - sent, 0);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
        close(out);
    });
    int in = accept(listener, nullptr, nullptr);
    std::string buffer(1 << 16, 0);
    size_t total = 0;
    for (ssize_t n; (n = recv(in, &buffer[0], buffer.size(), 0)) > 0;) total += n;
    double seconds = Seconds(start);
    sender.join();
    close(in);
    close(listener);
    return total == kBlocks * (4 + kBlockLen) ? seconds : -1;
}

void BM_ServerRelaysTwentyMiB(benchmark::State& aState) {
    for (auto _ : aState) {
        pid_t child = 0;
        unsigned short port = StartServer(child, aState.range(0) != 0);
        if (port == 0) {
            aState.SkipWithError("no server");
            return;
        }
        TransportAddress server("127.0.0.1", port, NET_PROTOCOL_TCP);
        double relay = 0;
        {
            RawClient a(server), b(server);
            a.Join("bench");
            b.Join("bench");
            tagFileInfo info;
            CoCreateFMFileID(info.fileID);
            info.fileHandle = kFile;
            info.fileName = "bench.bin";
            info.flag = 1;
            info.blockBeg = 1;
            info.blockNum = kBlocks;
            a.Send(CSDFileInfoUpdate(a.id, a.server, {info}));
            std::string piece(4096, 'x');
            std::vector<std::string> pushes, pulls;
            for (unsigned int id = 1; id <= kBlocks; ++id) {
                for (unsigned int at = 0; at < kBlockLen; at += 4096) {
                    CRtMessageBlock* data = sdfakes::Block(piece);
                    pushes.push_back(sdfakes::EncodeBytes(
                        CSDDataPush(a.id, a.server, kFile, id, kBlockLen, at, data)));
                    data->DestroyChained();
                }
                pulls.push_back(sdfakes::EncodeBytes(
                    CSDDataPullRqst(b.id, b.server, SD_PRIORITY_HIGHEST, kFile, id)));
            }
            Clock::time_point start = Clock::now();
            a.SendAll(pushes);
            b.SendAll(pulls);
            const size_t pieces = kBlocks * (kBlockLen / 4096);  // pieces of 4096 only
            bool done = b.WaitType(CSDPduBase::TYPE_DATA_PULL_RSPN, pieces,
                                   std::chrono::milliseconds(120000));
            relay = Seconds(start);
            if (!done) aState.SkipWithError("relay incomplete");
        }
        double cpu = StopServer(child);
        double tcp = CopyOverTcp();
        aState.SetIterationTime(relay);
        aState.counters["relay_s"] = relay;
        aState.counters["tcp_copy_s"] = tcp;
        aState.counters["ratio_to_tcp"] = tcp > 0 ? relay / tcp : 0;
        aState.counters["server_cpu_ms_per_MB"] = cpu * 1000.0 / kMB;
    }
}
// Argument 0: every block confirmed as it completes, as the server does; 1: the confirmations
// held back, which shows what the confirmations cost the pushing connection.
BENCHMARK(BM_ServerRelaysTwentyMiB)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

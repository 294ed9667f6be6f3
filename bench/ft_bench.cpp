// The cost of moving a 50 MiB file through the file-transfer engine, offer and download, with
// the pumps ticked back to back on an in-process conference (no timer, no network), beside
// copying the same file over one length-packaged TCP connection on 127.0.0.1 (a 4-byte length
// before every 64 KiB message, one sending and one receiving thread). Counters: MB/s of the
// whole run, and processor milliseconds per MB on each side.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/FtTestParticipant.h"

namespace {

const size_t kFileBytes = 50u * 1024 * 1024;
const size_t kMessage = 65536;
const double kMB = 1024.0 * 1024.0;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

double Since(std::chrono::steady_clock::time_point aStart) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - aStart).count();
}

void BM_FtOfferAndDownload50MiB(benchmark::State& state) {
    FtTempDir dir;
    const std::string source = dir.Path("source.bin");
    FtWriteFile(source, FtPattern(kFileBytes));
    double offerCpu = 0, downloadCpu = 0, seconds = 0;
    for (auto _ : state) {
        FtSessionBus bus;
        FtParticipant a(bus, 0x00010100, u"A"), b(bus, 0x00020100, u"B");
        a.component.FT_Set_MaxFileSize(64);
        auto start = std::chrono::steady_clock::now();
        double cpu = ThreadCpuSeconds();
        int handle = 0;
        a.component.FT_Update_File(source, handle, static_cast<int>(kFileBytes), "");
        FtRunUntil(
            bus, {&a, &b}, [&] { return !b.sink.infos.empty(); }, 1 << 20);
        offerCpu += ThreadCpuSeconds() - cpu;
        cpu = ThreadCpuSeconds();
        const std::string target = dir.Path("target.bin");
        b.component.FT_DownLoad_File(handle, target);
        bool done = FtRunUntil(
            bus, {&b}, [&] { return b.sink.LastDownload(handle) == 100; }, 1 << 20);
        downloadCpu += ThreadCpuSeconds() - cpu;
        seconds += Since(start);
        if (!done) state.SkipWithError("the download did not finish");
        ::unlink(target.c_str());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["MB/s"] = kFileBytes / kMB * runs / seconds;
    state.counters["offer_cpu_ms_per_MB"] = offerCpu * 1000 / (kFileBytes / kMB * runs);
    state.counters["download_cpu_ms_per_MB"] = downloadCpu * 1000 / (kFileBytes / kMB * runs);
}
BENCHMARK(BM_FtOfferAndDownload50MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

bool SendAll(int aFd, const char* aData, size_t aLength) {
    while (aLength) {
        ssize_t sent = ::send(aFd, aData, aLength, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        aData += sent;
        aLength -= static_cast<size_t>(sent);
    }
    return true;
}

bool ReceiveAll(int aFd, char* aData, size_t aLength) {
    while (aLength) {
        ssize_t got = ::recv(aFd, aData, aLength, 0);
        if (got <= 0) return false;
        aData += got;
        aLength -= static_cast<size_t>(got);
    }
    return true;
}

void BM_LengthPackagedTcpCopy50MiB(benchmark::State& state) {
    FtTempDir dir;
    const std::string source = dir.Path("source.bin");
    FtWriteFile(source, FtPattern(kFileBytes));
    double sendCpu = 0, receiveCpu = 0, seconds = 0;
    for (auto _ : state) {
        int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener, 1);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        auto start = std::chrono::steady_clock::now();
        std::thread sender([&] {
            double cpu = ThreadCpuSeconds();
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
            FILE* in = std::fopen(source.c_str(), "rb");
            std::vector<char> buffer(4 + kMessage);
            size_t got = 0;
            while (in && (got = std::fread(&buffer[4], 1, kMessage, in)) > 0) {
                uint32_t size = htonl(static_cast<uint32_t>(got));
                std::memcpy(&buffer[0], &size, 4);
                if (!SendAll(fd, buffer.data(), 4 + got)) break;
            }
            if (in) std::fclose(in);
            ::close(fd);
            sendCpu += ThreadCpuSeconds() - cpu;
        });
        double cpu = ThreadCpuSeconds();
        int peer = ::accept(listener, nullptr, nullptr);
        FILE* out = std::fopen(dir.Path("target.bin").c_str(), "wb");
        std::vector<char> buffer(kMessage);
        size_t total = 0;
        uint32_t size = 0;
        while (ReceiveAll(peer, reinterpret_cast<char*>(&size), 4)) {
            size = ntohl(size);
            if (size > kMessage || !ReceiveAll(peer, buffer.data(), size)) break;
            std::fwrite(buffer.data(), 1, size, out);
            total += size;
        }
        std::fclose(out);
        ::close(peer);
        receiveCpu += ThreadCpuSeconds() - cpu;
        sender.join();
        seconds += Since(start);
        ::close(listener);
        if (total != kFileBytes) state.SkipWithError("the copy was cut short");
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["MB/s"] = kFileBytes / kMB * runs / seconds;
    state.counters["send_cpu_ms_per_MB"] = sendCpu * 1000 / (kFileBytes / kMB * runs);
    state.counters["receive_cpu_ms_per_MB"] = receiveCpu * 1000 / (kFileBytes / kMB * runs);
}
BENCHMARK(BM_LengthPackagedTcpCopy50MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

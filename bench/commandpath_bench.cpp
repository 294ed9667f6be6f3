// The command path as a participant feels it, through the test conference server running as
// a program of its own on loopback, each participant with its own component controller: a join from
// JoinConference to the join confirmation (median of 20), one chat message from A's SendData to B's
// sink (median of 200), and the write calls A's command connection makes for a burst of 10,000 chat
// messages.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "BenchHome.h"
#include "support/ControllerParticipant.h"
#include "support/PeerProgram.h"
#include "support/ThreadTestUtil.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every writev of the process passes here. While `g_recording` is set, the sockets connected
// to `g_serverPort` that write are taken as the watched participant's; afterwards their
// writes are counted.
std::atomic<unsigned short> g_serverPort{0};
std::atomic<bool> g_recording{false};
std::atomic<long> g_watchedWrites{0};
std::mutex g_fdMutex;
std::set<int> g_watchedFds;

unsigned short PeerPort(int aFd) {
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    if (getpeername(aFd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return 0;
    if (peer.sin_family != AF_INET) return 0;
    return ntohs(peer.sin_port);
}

void NoteWrite(int aFd) {
    unsigned short port = g_serverPort.load();
    if (port == 0) return;
    std::lock_guard<std::mutex> lock(g_fdMutex);
    if (g_recording.load()) {
        if (PeerPort(aFd) == port) g_watchedFds.insert(aFd);
    } else if (g_watchedFds.count(aFd)) {
        ++g_watchedWrites;
    }
}

}  // namespace

extern "C" ssize_t writev(int aFd, const struct iovec* aIov, int aCount) {
    NoteWrite(aFd);
    return syscall(SYS_writev, aFd, aIov, aCount);
}

namespace {

// Lives until the exit sequence: the default connection provider is a singleton on it.
threadtest::TaskThread& MainThread() {
    static threadtest::TaskThread* thread = new threadtest::TaskThread;
    return *thread;
}

// The test conference server as its own process; its controller and command addresses.
struct ServerProgram {
    ServerProgram() : program("../tests/test_conf_server", {}) {
        // "test_conf_server controller=127.0.0.1:P server=127.0.0.1:Q"
        std::string line = program.LineStartingWith("test_conf_server", std::chrono::seconds(20));
        size_t c = line.find("controller=");
        size_t s = line.find(" server=");
        if (c == std::string::npos || s == std::string::npos) return;
        controller = line.substr(c + 11, s - c - 11);
        commandPort = static_cast<unsigned short>(std::stoi(line.substr(line.rfind(':') + 1)));
    }
    PeerProgram program;
    std::string controller;
    unsigned short commandPort = 0;
};

const std::string kText("h\0e\0l\0l\0o\0 \0b\0e\0n\0c\0h\0", 22);

// Polls on the main thread itself, so that the poll's own delay stays in microseconds.
bool WaitJoined(ControllerParticipant& aParticipant) {
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!aParticipant.Joined())
        if (Clock::now() > deadline) return false;
    return true;
}

double Median(std::vector<double> aValues) {
    std::sort(aValues.begin(), aValues.end());
    return aValues.empty() ? 0 : aValues[aValues.size() / 2];
}

void BM_JoinLatency(benchmark::State& aState) {
    UseBenchHome();
    ServerProgram server;
    std::vector<double> millis;
    for (auto _ : aState) {
        for (unsigned user = 1; user <= 20; ++user) {
            ControllerParticipant participant(MainThread());
            auto start = Clock::now();
            participant.Join(server.controller, "bench-join", 700 + user);
            if (!WaitJoined(participant)) aState.SkipWithError("no join");
            millis.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    aState.counters["median_ms"] = Median(millis);
}
BENCHMARK(BM_JoinLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A joined first, its command sockets recorded, then B.
struct Pair {
    explicit Pair(ServerProgram& aServer) : a(MainThread()), b(MainThread()) {
        g_serverPort = aServer.commandPort;
        g_recording = true;
        a.Join(aServer.controller, "bench-path", 801);
        WaitJoined(a);
        g_recording = false;
        b.Join(aServer.controller, "bench-path", 802);
        WaitJoined(b);
        // The all-users channel may come after the join.
        joined = threadtest::WaitUntil(
            [&] {
                a.Send(0, "w\0", true);
                return b.MessageCount() > 0;
            },
            std::chrono::seconds(20));
    }
    ~Pair() {
        g_serverPort = 0;
        std::lock_guard<std::mutex> lock(g_fdMutex);
        g_watchedFds.clear();
    }
    ControllerParticipant a, b;
    bool joined = false;
};

void BM_ChatMessageLatency(benchmark::State& aState) {
    UseBenchHome();
    ServerProgram server;
    std::vector<double> millis;
    {
        Pair pair(server);
        if (!pair.joined) aState.SkipWithError("no chat channel");
        for (auto _ : aState) {
            for (int i = 0; i < 200; ++i) {
                size_t before = pair.b.MessageCount();
                Clock::time_point sent;
                pair.a.Run([&] {
                    sent = Clock::now();
                    pair.a.SendHere(0, kText, true);
                });
                auto deadline = Clock::now() + std::chrono::seconds(20);
                while (pair.b.MessageCount() <= before && Clock::now() < deadline) {
                }
                std::vector<ControllerParticipant::Received> got = pair.b.Messages();
                millis.push_back(
                    std::chrono::duration<double, std::milli>(got.back().at - sent).count());
            }
        }
    }
    aState.counters["median_ms"] = Median(millis);
}
BENCHMARK(BM_ChatMessageLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Waits until the watched participant has written nothing for 100 ms, at most a minute.
bool WaitForWritesToSettle() {
    auto deadline = Clock::now() + std::chrono::seconds(60);
    long last = -1;
    while (Clock::now() < deadline) {
        long now = g_watchedWrites.load();
        if (now == last) return true;
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The burst is counted by what A writes until it settles: the test server drops what a
// participant that reads too slowly would make it hold, so B need not get all of it.
void BM_ChatBurstWrites(benchmark::State& aState) {
    UseBenchHome();
    ServerProgram server;
    const size_t burst = 10000;
    std::vector<double> writes;
    {
        Pair pair(server);
        if (!pair.joined) aState.SkipWithError("no chat channel");
        for (auto _ : aState) {
            long before = g_watchedWrites.load();
            pair.a.Run([&] {
                for (size_t i = 0; i < burst; ++i) pair.a.SendHere(0, kText, true);
            });
            if (!WaitForWritesToSettle()) aState.SkipWithError("writes go on");
            writes.push_back(static_cast<double>(g_watchedWrites.load() - before));
        }
    }
    aState.counters["writes"] = Median(writes);
}
BENCHMARK(BM_ChatBurstWrites)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The media sessions' costs on an enrolled conference over a fake command connection that
// keeps nothing: the loss log of one received video packet (the package made of it and the
// check against its channel's last one, and the whole receive with the delivery to the
// component), and one frame package sent through the sharing and the video session's buffers
// while the connection accepts. Nanoseconds per packet.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "Common/BrenSessionCommon/videobuffer/CVideoPackage.h"
#include "support/MediaSessionHarness.h"
#include "util/confcli/CConfVideoSession.h"
#include "util/confcli/CEncodedSessionData.h"

namespace {

using M = MediaSessionHarness;
const CBrenSID kChannel = M::Channel(60);
const CBrenSID kPeer(CBrenSID::IType(2), 5, 11, 3, 0);

class CountingSink : public conftest::RecordingSessionSink {
public:
    void OnReceiveData(const CBrenSID&, const CBrenSID&, DATA_Priority, unsigned int, unsigned int,
                       unsigned char*) override {
        ++count;
    }
    std::atomic<unsigned long> count{0};
};

struct Enrolled {
    explicit Enrolled(const CSessionKey& aKey) : m((UseBenchHome(), aKey)) {
        m.h.command.keepSent = false;
        m.h.Run([&] { m.session->OpenWith(&counting); });
    }
    CountingSink counting;
    M m;
};

// 1,024 packets of consecutive sequences, so that the loss log stays quiet but at the wrap.
std::vector<std::string> VideoPackets() {
    std::vector<std::string> packets;
    for (uint32_t s = 0; s < 1024; ++s) packets.push_back(M::VideoPayload(true, s, s, s));
    return packets;
}

void BM_VideoLossLog_CheckOnePackage(benchmark::State& state) {
    Enrolled e(CSessionKey(RT_SESS_TYPE_VIDEO, 1));
    CConfVideoSession& video = *dynamic_cast<CConfVideoSession*>(e.m.session);
    std::vector<std::unique_ptr<CVideoPackage>> packages;
    for (std::string& p : VideoPackets()) {
        CEncodedSessionData packet(kPeer, kChannel, DP_NORMAL, 7, static_cast<unsigned>(p.size()),
                                   reinterpret_cast<unsigned char*>(&p[0]));
        packages.emplace_back(CVideoPackage::CreatePackage(DP_NORMAL, 7, packet.Block()));
    }
    size_t i = 0;
    for (auto _ : state) {
        video.DumpVideoPackage(packages[i].get(), kChannel, 0);
        i = (i + 1) % packages.size();
    }
}
BENCHMARK(BM_VideoLossLog_CheckOnePackage);

void BM_VideoLossLog_ReceiveOnePacket(benchmark::State& state) {
    Enrolled e(CSessionKey(RT_SESS_TYPE_VIDEO, 1));
    CConfVideoSession& video = *dynamic_cast<CConfVideoSession*>(e.m.session);
    std::vector<std::string> packets = VideoPackets();
    size_t i = 0;
    for (auto _ : state) {
        std::string& p = packets[i];
        video.OnReceiveData(kPeer, kChannel, DP_NORMAL, 7, static_cast<unsigned>(p.size()),
                            reinterpret_cast<unsigned char*>(&p[0]));
        i = (i + 1) % packets.size();
    }
    if (e.counting.count != static_cast<unsigned long>(state.iterations()))
        state.SkipWithError("a packet was not delivered");
}
BENCHMARK(BM_VideoLossLog_ReceiveOnePacket);

// Sends on the conference's thread in batches of 1,024, timed there: the cost of the send
// itself, not of the hop to that thread. "per_package" is the figure; Time is per batch.
template <class MakePayload>
void SendBatches(benchmark::State& state, const CSessionKey& aKey, unsigned aFlag,
                 MakePayload aMake) {
    Enrolled e(aKey);
    const int kBatch = 1024;
    std::vector<std::string> payloads;
    for (int i = 0; i < kBatch; ++i) payloads.push_back(aMake(i));
    unsigned long sequence = 0;
    for (auto _ : state) {
        double seconds = 0;
        bool failed = false;
        e.m.h.Run([&] {
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kBatch; ++i, ++sequence) {
                std::string& p = payloads[sequence % kBatch];
                failed |= e.m.session->SendData(kChannel, DP_NORMAL, aFlag,
                                                static_cast<unsigned>(p.size()),
                                                reinterpret_cast<unsigned char*>(&p[0])) != 0;
            }
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        if (failed) state.SkipWithError("a send failed");
        state.SetIterationTime(seconds);
    }
    // Time per package, from the manual time of whole batches.
    state.counters["per_package"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBatch,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SharingSession_SendOnePackage(benchmark::State& state) {
    SendBatches(state, CSessionKey(RT_SESS_TYPE_AS, 2), 13,
                [](int i) { return M::SharingPayload(1, 0, i) + std::string(1000, 's'); });
}
BENCHMARK(BM_SharingSession_SendOnePackage)->UseManualTime();

void BM_VideoSession_SendOnePackage(benchmark::State& state) {
    SendBatches(state, CSessionKey(RT_SESS_TYPE_VIDEO, 1), 7, [](int i) {
        return M::VideoPayload(true, static_cast<uint16_t>(i), i, i) + std::string(1000, 'v');
    });
}
BENCHMARK(BM_VideoSession_SendOnePackage)->UseManualTime();

}  // namespace

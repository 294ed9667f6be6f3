// The video manager's figures on ffmpeg's moving test picture at 640 x 480 and 15 fps:
// glass to glass between two managers joined by an in-process session pair (a frame handed to
// SendMyVideoData to its RGB picture at the other manager's sink), with the time the frame's
// last packet (the RTP marker) reached the receiver, which is when a decoder that did not wait
// for the next frame could start; and the CPU one stream costs to send (capture frame to
// packets) and to receive (packets to RGB), as a share of one core.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BenchHome.h"
#include "Common/apppdu/CBrenAVCPduVideoData.h"
#include "conference/H264Decode/VPlayChannel.h"
#include "conference/H264Encode/CaptureChannel.h"
#include "conference/Video/CVideoManager.h"
#include "support/FfmpegCli.h"
#include "support/RecordingCaptureSink.h"
#include "support/VideoManagerDoubles.h"
#include "support/VideoPictures.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int W = 640, H = 480, kFps = 15, kFrames = 90;
constexpr size_t kFrameBytes = size_t(W) * H * 3 / 2;
constexpr unsigned kSender = 0x07400103, kViewer = 0x07400205, kServer = 0x07200100,
                   kChannel = 0x07500300;

const std::vector<uint8_t>& Source() {
    static const std::vector<uint8_t> yuv = [] {
        UseBenchHome();
        const std::string path = std::string(getenv("BRVK_RT_HOME")) + "/src.yuv";
        ffmpegcli::Run(
            "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=640x480:rate=15 "
            "-frames:v " +
            std::to_string(kFrames) + " -pix_fmt yuv420p -f rawvideo '" + path + "'");
        return videotest::ReadFile(path);
    }();
    return yuv;
}

double ThreadCpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// The sender's session: every video packet goes straight to the viewer, as the server would
// relay it, and the arrival of each frame's marker packet is noted.
class PipeSession : public RecordingVideoSession {
public:
    int SendData(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned int aDataFlag,
                 unsigned int aLength, unsigned char* aData) override {
        if (aLength > 13 && aData[0] == 14 && (aData[1 + 1] & 0x80)) {
            std::lock_guard<std::mutex> lock(mutex);
            markers.push_back(Clock::now());
        }
        if (peer)
            peer->OnReceiveData(CBrenSID(kSender), aDestID, aPriority, aDataFlag, aLength, aData);
        return 0;
    }
    ISessionClientSink* peer = nullptr;
    std::mutex mutex;
    std::vector<Clock::time_point> markers;
};

class TimingSink : public RecordingVideoSink {
public:
    void OnVideoData(const unsigned char*, int, int) override {
        std::lock_guard<std::mutex> lock(mutex);
        pictures.push_back(Clock::now());
        changed.notify_all();
    }
    bool WaitPictures(size_t aCount) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30),
                                [&] { return pictures.size() >= aCount; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Clock::time_point> pictures;
};

void Enrol(CVideoManager& aManager, RecordingVideoSession& aSession, IVideoSink& aSink,
           unsigned aUser) {
    CBrenRosterInfo me;
    me.SetUserId(CBrenSID(aUser));
    aManager.SetUserInfo(me);
    aManager.SetSink(&aSink);
    aManager.Attach(&aSession);
    aManager.OnEnrollConfirm(0, CBrenSID(aUser), CBrenSID(kServer), CBrenSID(kServer));
    CUpdateChannel add(CBrenChannel(CBrenSID(kChannel), CBrenSID(kSender), 5, "cam", 0),
                       UPDATE_TYPE_ADD);
    aManager.OnChannelUpdate(1, &add);
}

double Percentile(std::vector<double> aValues, double aShare) {
    if (aValues.empty()) return 0;
    std::sort(aValues.begin(), aValues.end());
    return aValues[std::min(aValues.size() - 1, size_t(aShare * aValues.size()))];
}

void BM_GlassToGlass(benchmark::State& state) {
    const std::vector<uint8_t>& yuv = Source();
    if (yuv.size() != kFrameBytes * kFrames) return state.SkipWithError("no testsrc2 frames");
    std::vector<double> latencies, markerLatencies;
    double senderCpu = 0;
    for (auto _ : state) {
        PipeSession senderSession;
        RecordingVideoSession viewerSession;
        TimingSink senderSink, viewerSink;
        CVideoManager viewer;
        CVideoManager sender;
        Enrol(viewer, viewerSession, viewerSink, kViewer);
        Enrol(sender, senderSession, senderSink, kSender);
        senderSession.peer = &viewer;
        viewer.OpenVideo(kChannel);
        sender.InitializeMyVideo(W, H, 30);
        std::vector<Clock::time_point> sent;
        auto next = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        for (int i = 0; i < kFrames; ++i) {
            sent.push_back(Clock::now());
            sender.SendMyVideoData(yuv.data() + i * kFrameBytes, int(kFrameBytes), false, W, H,
                                   false);
            next += std::chrono::microseconds(1000000 / kFps);
            std::this_thread::sleep_until(next);  // the camera's pace
        }
        senderCpu += ThreadCpuSeconds() - cpuStart;
        // The last frame's picture waits for a next frame that never comes.
        viewerSink.WaitPictures(kFrames - 1);
        std::lock_guard<std::mutex> lock(viewerSink.mutex);
        std::lock_guard<std::mutex> markers(senderSession.mutex);
        for (size_t i = 0; i < viewerSink.pictures.size() && i < sent.size(); ++i)
            latencies.push_back(
                std::chrono::duration<double, std::milli>(viewerSink.pictures[i] - sent[i])
                    .count());
        for (size_t i = 0; i < senderSession.markers.size() && i < sent.size(); ++i)
            markerLatencies.push_back(
                std::chrono::duration<double, std::milli>(senderSession.markers[i] - sent[i])
                    .count());
        senderSession.peer = nullptr;
    }
    state.counters["g2g_median_ms"] = Percentile(latencies, 0.5);
    state.counters["g2g_p99_ms"] = Percentile(latencies, 0.99);
    state.counters["marker_median_ms"] = Percentile(markerLatencies, 0.5);
    state.counters["marker_p99_ms"] = Percentile(markerLatencies, 0.99);
    state.counters["send_core_share"] = senderCpu / (state.iterations() * double(kFrames) / kFps);
}
BENCHMARK(BM_GlassToGlass)->Unit(benchmark::kMillisecond)->Iterations(2);

// Packets to RGB on one thread, as a decoder thread does, per second of 15 fps video.
void BM_ReceiveCpu(benchmark::State& state) {
    const std::vector<uint8_t>& yuv = Source();
    if (yuv.size() != kFrameBytes * kFrames) return state.SkipWithError("no testsrc2 frames");
    RecordingCaptureSink sink;
    CaptureChannel channel(&sink);
    channel.Init();
    channel.InitializeEncoder(W, H, kFps, 0, 0);
    for (int i = 0; i < kFrames; ++i) channel.OnH264EncodeFrame(yuv.data() + i * kFrameBytes, W, H);
    const std::vector<SentVideoPacket> packets = sink.Packets();
    double cpu = 0;
    int pictures = 0;
    for (auto _ : state) {
        VPlayChannel play;
        play.Init(W, H);
        tagH264VideoData out;
        const double start = ThreadCpuSeconds();
        for (const SentVideoPacket& p : packets)
            pictures += play.ReceivePacket(p.bytes.data(), int(p.bytes.size()), out);
        cpu += ThreadCpuSeconds() - start;
    }
    const double perFrame = cpu / std::max(1, pictures);
    state.counters["receive_core_share"] = perFrame * kFps;
    state.counters["receivers_per_core"] = 1.0 / (perFrame * kFps);
}
BENCHMARK(BM_ReceiveCpu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

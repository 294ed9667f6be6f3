// The H.264 pipeline against the ffmpeg programs on the same input in the same run: encoding
// frames per second (the wrapper against the command line's libx264 with the wrapper's
// settings), decoding to I420 and to RGB888, and packets per second through the packetiser and
// the undecoded reassembly.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "conference/H264Decode/CBrenH264Decoder.h"
#include "conference/H264Decode/VPlayChannel.h"
#include "conference/H264Encode/CaptureChannel.h"
#include "support/FfmpegCli.h"
#include "support/H264TestCodec.h"
#include "support/RecordingCaptureSink.h"
#include "support/VideoPictures.h"

namespace {

// The four benchmarks share one lazily built Fixture: Fix() encodes the test clip with the
// wrapper, keeping each access unit and the packets made from it, and a benchmark skips itself
// when ok is false. The encode and decode runs time only the calls into the wrapper, then run
// ffmpeg once over the file of the same material and report both frame rates and their ratio. The
// packet benchmarks stay in memory: one pushes the stored access units through a CaptureChannel
// into a counting sink, the other replays the recorded packets into a VPlayChannel.
constexpr int W = 640, H = 480, kFrames = 300, kFps = 15, kBitRate = 256 * 1024;

// The wrapper's fixed settings, spelled for the command line.
const char* kX264Params =
    "threads=1:sliced-threads=0:sync-lookahead=0:ref=1:scenecut=0:cabac=0:bframes=0:"
    "b-adapt=0:partitions=i4x4,i8x8:8x8dct=0:me=dia:subme=1:mixed-refs=0:trellis=0:"
    "weightp=0:weightb=0:aq-mode=0:mbtree=0:rc-lookahead=0:qpmax=34:qpstep=2:keyint=90:"
    "bitrate=256:vbv-maxrate=307:vbv-bufsize=153:vbv-init=0.9:ratetol=1.0";

// Holds the clip twice over: files for the command line to read, and buffers for the wrapper, so
// that no file reading falls inside the wrapper's timings.
struct Fixture {
    std::string dir;
    std::string yuvPath;
    std::string streamPath;
    std::vector<uint8_t> yuv;
    std::vector<std::vector<uint8_t>> frames;  // the wrapper's access units, one per frame
    std::vector<std::vector<uint8_t>> packets;
    // Set as the last step of the build, so an early return leaves it false and the other fields
    // only partly filled.
    bool ok = false;
};

// Made once per process: the I420 file from testsrc2, and the wrapper's stream of it.
const Fixture& Fix() {
    // A function-local static runs the lambda once. A failed result is kept as well, so later
    // benchmarks skip at once instead of starting ffmpeg again.
    static const Fixture fixture = [] {
        UseBenchHome();
        Fixture f;
        f.dir = getenv("BRVK_RT_HOME") ? getenv("BRVK_RT_HOME") : "/tmp";
        f.yuvPath = f.dir + "/testsrc2.yuv";
        f.streamPath = f.dir + "/stream.h264";
        const ffmpegcli::Result made = ffmpegcli::Run(
            "ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=640x480:rate=15 -frames:v " +
            std::to_string(kFrames) + " -pix_fmt yuv420p -f rawvideo -y '" + f.yuvPath + "'");
        f.yuv = videotest::ReadFile(f.yuvPath);
        // One I420 picture is 640 * 480 * 3 / 2 = 460800 bytes, so the 300 frames must come to
        // 138240000. The loop below slices by that arithmetic without further checks, so a short
        // file has to be refused here even if ffmpeg exited with 0.
        if (made.status != 0 || f.yuv.size() != size_t(W) * H * 3 / 2 * kFrames) return f;
        CBrenH264Encoder encoder;
        encoder.Initialize(h264test::Params(W, H, VIDEO_FORMAT_I420, kBitRate, kFps), 0);
        std::vector<uint8_t> stream;
        RecordingCaptureSink sink;
        CaptureChannel channel(&sink);
        channel.Init();
        for (int i = 0; i < kFrames; ++i) {
            // Picture i covers bytes i * 460800 up to (i + 1) * 460800. The size_t cast comes
            // first so that the whole product is computed in that type.
            const std::vector<uint8_t> picture(f.yuv.begin() + size_t(i) * W * H * 3 / 2,
                                               f.yuv.begin() + size_t(i + 1) * W * H * 3 / 2);
            f.frames.push_back(h264test::Encode(encoder, picture).Stream());
            // The joined stream becomes the file that ffmpeg decodes, while the separate frames
            // feed the wrapper's decoder, so both sides decode identical bytes.
            stream.insert(stream.end(), f.frames.back().begin(), f.frames.back().end());
            // The flag is true for frames 0, 90, 180 and 270, the same period as keyint=90 in
            // kX264Params. BM_Packetise repeats this rule, so change the two together.
            channel.OnH264StreamPacketAndSend(f.frames.back().data(),
                                              static_cast<int>(f.frames.back().size()), i % 90 == 0,
                                              0, 0);
        }
        for (const SentVideoPacket& p : sink.Packets()) f.packets.push_back(p.bytes);
        videotest::WriteFile(f.streamPath, stream);
        f.ok = true;
        return f;
    }();
    return fixture;
}

// The command line's own real time for its work ("-benchmark"), without its start-up.
double CliSeconds(const std::string& arguments) {
    const ffmpegcli::Result r =
        ffmpegcli::Run("ffmpeg -nostdin -hide_banner -benchmark " + arguments);
    // The number follows the six characters of the label, and atof stops at the unit:
    // "rtime=1.25s" gives 1.25. A failed run or missing label gives -1, and callers must reject
    // values of 0 or less before dividing by the result.
    const size_t at = r.output.find("rtime=");
    if (r.status != 0 || at == std::string::npos) return -1;
    return std::atof(r.output.c_str() + at + 6);
}

void BM_EncodeAgainstCli(benchmark::State& state) {
    const Fixture& f = Fix();
    if (!f.ok) return state.SkipWithError("no fixture: is ffmpeg installed?");
    const size_t frameBytes = size_t(W) * H * 3 / 2;
    double seconds = 0;
    for (auto _ : state) {
        // A new encoder for each iteration makes every pass start from the same state at frame 0.
        // Its set-up and the two output arrays stay outside the timed span.
        CBrenH264Encoder encoder;
        encoder.Initialize(h264test::Params(W, H, VIDEO_FORMAT_I420, kBitRate, kFps), 0);
        std::vector<unsigned char*> pointers(1000);
        std::vector<int> lengths(1000);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            unsigned char kind = 0;
            benchmark::DoNotOptimize(encoder.EncodeFrame(f.yuv.data() + i * frameBytes,
                                                         pointers.data(), lengths.data(), kind));
        }
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Hands the library the measured span, which UseManualTime makes the iteration's time. The
        // separate sum in seconds is kept for the frame rate worked out after the loop.
        state.SetIterationTime(took);
        seconds += took;
    }
    // Raw video has no header, so pixel format, size and rate must be spelled out here and agree
    // with W, H and kFps. The null output discards the encoded result.
    const double cli = CliSeconds("-threads 1 -f rawvideo -pix_fmt yuv420p -s 640x480 -r 15 -i '" +
                                  f.yuvPath + "' -c:v libx264 -x264-params " + kX264Params +
                                  " -f null -");
    if (cli <= 0) return state.SkipWithError("the command line did not encode");
    // With 3 iterations of 300 frames in 1.5 seconds overall this gives 600 frames per second. A
    // ratio above 1 means that the wrapper was faster than the command line.
    const double fps = state.iterations() * kFrames / seconds;
    state.counters["wrapper_fps"] = fps;
    state.counters["cli_fps"] = kFrames / cli;
    state.counters["ratio_to_cli"] = fps / (kFrames / cli);
}
BENCHMARK(BM_EncodeAgainstCli)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Shared by both decode benchmarks. cliFormat is placed after the input, which makes it an option
// for ffmpeg's output; an empty one requests no particular pixel format.
void DecodeAgainstCli(benchmark::State& state, int format, const std::string& cliFormat) {
    const Fixture& f = Fix();
    if (!f.ok) return state.SkipWithError("no fixture: is ffmpeg installed?");
    double seconds = 0;
    for (auto _ : state) {
        // A fresh decoder per iteration carries no reference pictures over from the end of the
        // previous pass.
        CBrenH264Decoder decoder;
        decoder.SetOutDataFormat(format);
        const auto start = std::chrono::steady_clock::now();
        for (const std::vector<uint8_t>& frame : f.frames) {
            int length = static_cast<int>(frame.size());
            unsigned char* out = nullptr;
            int outLength = 0, width = 0, height = 0;
            unsigned long reserved = 0;
            benchmark::DoNotOptimize(decoder.DecodeFrame(frame.data(), length, out, outLength,
                                                         width, height, reserved));
        }
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        seconds += took;
    }
    const double cli =
        CliSeconds("-threads 1 -i '" + f.streamPath + "' " + cliFormat + " -f null -");
    if (cli <= 0) return state.SkipWithError("the command line did not decode");
    const double fps = state.iterations() * kFrames / seconds;
    state.counters["wrapper_fps"] = fps;
    state.counters["cli_fps"] = kFrames / cli;
    state.counters["ratio_to_cli"] = fps / (kFrames / cli);
}

void BM_DecodeToI420AgainstCli(benchmark::State& state) {
    DecodeAgainstCli(state, VIDEO_FORMAT_YV12, "");
}
BENCHMARK(BM_DecodeToI420AgainstCli)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DecodeToRgb888AgainstCli(benchmark::State& state) {
    // Both sides are asked for 24-bit RGB, so the colour conversion is part of both times.
    DecodeAgainstCli(state, VIDEO_FORMAT_RGB24, "-pix_fmt rgb24");
}
BENCHMARK(BM_DecodeToRgb888AgainstCli)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps totals and drops the data, so that storing packets, as the fixture's recording sink does,
// adds nothing to the packetiser's time.
class CountingSink : public CaptureChannelSink {
public:
    void SendVideoRtpPacket(const void*, int length, SCALABILITY_PRIORITY) override {
        ++packets;
        bytes += length;
    }
    long packets = 0;
    long bytes = 0;
};

void BM_Packetise(benchmark::State& state) {
    const Fixture& f = Fix();
    if (!f.ok) return state.SkipWithError("no fixture: is ffmpeg installed?");
    CountingSink sink;
    // One channel serves all iterations, so its state runs on from one pass over the 300 frames to
    // the next.
    CaptureChannel channel(&sink);
    channel.Init();
    for (auto _ : state)
        for (size_t i = 0; i < f.frames.size(); ++i)
            channel.OnH264StreamPacketAndSend(f.frames[i].data(),
                                              static_cast<int>(f.frames[i].size()), i % 90 == 0,
                                              0, 0);
    // kIsRate divides the total by the elapsed time, so the sink's count must cover all iterations
    // and is not reset between them.
    state.counters["packets_per_s"] =
        benchmark::Counter(static_cast<double>(sink.packets), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(sink.bytes);
}
BENCHMARK(BM_Packetise);

void BM_ReassembleUndecoded(benchmark::State& state) {
    const Fixture& f = Fix();
    if (!f.ok) return state.SkipWithError("no fixture: is ffmpeg installed?");
    VPlayChannel play;
    play.Init(300, 300);
    long packets = 0;
    for (auto _ : state) {
        for (const std::vector<uint8_t>& p : f.packets) {
            tagH264VideoData out;
            benchmark::DoNotOptimize(play.ReceivePacketAndGetOneFrameStream(
                p.data(), static_cast<int>(p.size()), out));
        }
        // Counts packets handed in, whether or not a call completed a frame.
        packets += static_cast<long>(f.packets.size());
    }
    state.counters["packets_per_s"] =
        benchmark::Counter(static_cast<double>(packets), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReassembleUndecoded);

}  // namespace

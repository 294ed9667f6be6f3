// What a local camera picture costs on its way to the library: from the picture handed over
// (640 x 480, 32-bit) to its YUV 4:2:0 copy at the send consumer, through the read thread's
// filter and converter, with and without the mirror; beside one plain conversion of the same
// picture, the least the path can cost.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "client/support/FakeCameraSource.h"
#include "client/video/Camera.h"
#include "client/video/DefaultVidleoFilter.h"
#include "client/video/MirrorVideoFilter.h"

namespace {
// Times a ready-made picture from a fake camera source to Camera's YUV420P callback, and one bare
// sws_scale at the same size. One picture is under way at a time: deliver starts it, the callback
// raises a count under the mutex, and the loop wakes once the count passes the value it noted
// before.
constexpr int kWidth = 640, kHeight = 480;

void BM_PictureToSendConsumer(benchmark::State& state) {
    const bool mirrored = state.range(0) != 0;
    FakeCameraSource::Install();
    Camera camera;
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0;
    camera.setFrameCallback(Camera::YUV420P, [&](const unsigned char*, unsigned int, int, int) {
        std::lock_guard<std::mutex> lock(mutex);
        ++count;
        arrived.notify_one();
    });
    if (mirrored)
        camera.setVideoFitler(new MirrorVideoFilter);
    else
        camera.setVideoFitler(new DefaultVidleoFilter);
    camera.open("bench", 30, kWidth, kHeight);
    const QVideoFrame picture = FakeCameraSource::Halves(kWidth, kHeight, Qt::red, Qt::blue);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        int before;
        {
            std::lock_guard<std::mutex> lock(mutex);
            before = count;
        }
        FakeCameraSource::Last()->deliver(picture);
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is checked before sleeping, so a callback that ran before this wait is not
        // missed.
        arrived.wait(lock, [&] { return count > before; });
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    // Needed before returning: the callback uses the mutex, condition and count, which are
    // declared after the camera and so destroyed before it.
    camera.close();
}
BENCHMARK(BM_PictureToSendConsumer)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_OneConversion(benchmark::State& state) {
    std::vector<uint8_t> source(size_t(kWidth) * kHeight * 4, 0x80);
    std::vector<uint8_t> target(size_t(kWidth) * kHeight * 3 / 2);
    // Equal sizes on both sides, so only the pixel format changes.
    SwsContext* scaler = sws_getContext(kWidth, kHeight, AV_PIX_FMT_BGRA, kWidth, kHeight,
                                        AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
    const uint8_t* in[4] = {source.data()};
    const int inStride[4] = {kWidth * 4};
    uint8_t* out[4] = {};
    int outStride[4] = {};
    // Points the three planes into target without padding: 307,200 + 76,800 + 76,800 = 460,800
    // bytes, just its size.
    av_image_fill_arrays(out, outStride, target.data(), AV_PIX_FMT_YUV420P, kWidth, kHeight, 1);
    for (auto _ : state) sws_scale(scaler, in, inStride, 0, kHeight, out, outStride);
    sws_freeContext(scaler);
}
BENCHMARK(BM_OneConversion)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    // Lets the benchmark run without a display unless a platform is already chosen. It must come
    // before QApplication, which picks the platform when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

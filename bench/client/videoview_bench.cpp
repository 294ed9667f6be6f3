// How many received pictures one GUI thread paints into 1, 4 and 9 tiles of 640 x 480, and how
// long a decoder thread waits in the sink's blocking hand-over while it does; offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "client/mainwindow/VideoDisplayWidget.h"
#include "client/mainwindow/VideoSinkImpl.h"

namespace {
constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::vector<uchar> Picture(int seed) {
    std::vector<uchar> rgb(size_t(kWidth) * kHeight * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uchar((i * 7 + size_t(seed) * 13) & 0xFF);
    return rgb;
}

// One decoder thread per tile hands pictures over as the library does; the GUI thread runs its
// loop until every picture has been taken. Reports pictures per second and the hand-over's
// median and 99th-percentile wait.
void BM_PicturesPainted(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    constexpr int kPicturesPerTile = 60;
    VideoSinkImpl sink;
    VideoDisplayWidget area(QSize(316, 179), nullptr);
    area.resize(1280, 720);
    // The sink emits on the GUI thread, through its own hand-over, as the window connects it.
    QObject::connect(&sink, SIGNAL(receiveVideData(const uchar*, int, int)), &area,
                     SLOT(onVideoData(const uchar*, int, int)), Qt::DirectConnection);
    for (int i = 0; i < tiles; ++i) {
        area.onResolutionChanged(100 + i, kWidth, kHeight);
        area.onNewVideo(1000 + i, 100 + i, false);
    }
    area.show();
    QCoreApplication::processEvents();
    const std::vector<uchar> picture = Picture(1);
    std::vector<double> waits;
    double seconds = 0;
    int painted = 0;
    for (auto _ : state) {
        std::atomic<int> finished{0};
        std::vector<std::vector<double>> perThread(tiles);
        QElapsedTimer clock;
        clock.start();
        std::vector<std::thread> decoders;
        for (int i = 0; i < tiles; ++i) {
            decoders.emplace_back([&, i] {
                for (int n = 0; n < kPicturesPerTile; ++n) {
                    QElapsedTimer wait;
                    wait.start();
                    sink.OnVideoData(picture.data(), int(picture.size()), 100 + i);
                    perThread[i].push_back(wait.nsecsElapsed() / 1e6);
                }
                ++finished;
            });
        }
        while (finished < tiles) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (std::thread& decoder : decoders) decoder.join();
        seconds += clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        painted += tiles * kPicturesPerTile;
        for (auto& thread : perThread) waits.insert(waits.end(), thread.begin(), thread.end());
    }
    std::sort(waits.begin(), waits.end());
    state.counters["pictures_per_s"] = painted / seconds;
    state.counters["gui_ms_per_picture"] = seconds * 1e3 / painted;
    state.counters["handover_median_ms"] = waits[waits.size() / 2];
    state.counters["handover_p99_ms"] = waits[waits.size() * 99 / 100];
}
BENCHMARK(BM_PicturesPainted)
    ->Arg(1)
    ->Arg(4)
    ->Arg(9)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

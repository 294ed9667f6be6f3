// One video participant as a process of its own, without a window: its camera is a YUV4MPEG2
// file (8-bit 4:2:0, as ffmpeg writes it with "-pix_fmt yuv420p"), played in a loop at the
// file's own frame rate and sent whenever someone watches it.
//
//   video_peer --controller 127.0.0.1:P --meeting M --user N --camera FILE.y4m
//
// Lines on stdout: "ready <node>" once its camera channel is offered, "watched 1" and
// "watched 0" as the first viewer comes and the last goes. It leaves and exits 0 when its input
// closes; 2 on bad options or an unreadable camera file, 3 when it could not join.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/NoSoundDevices.h"
#include "support/PeerHome.h"
#include "support/VideoParticipant.h"

namespace {

const auto kPatience = std::chrono::seconds(30);

void Say(const std::string& aLine) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    std::printf("%s\n", aLine.c_str());
    std::fflush(stdout);
}

// The pictures of a Y4M file, each its Y plane followed by its U and V planes.
struct Y4mFile {
    int width = 0, height = 0, rateNumerator = 0, rateDenominator = 1;
    std::vector<std::vector<unsigned char>> pictures;
};

// Larger pictures than a camera gives are refused, so a file cannot make this hold more.
const int kMaxSide = 4096;
const size_t kMaxPictures = 600;

bool ReadY4m(const std::string& aPath, Y4mFile& aFile, std::string& aWhy) {
    std::ifstream in(aPath, std::ios::binary);
    std::string header;
    if (!std::getline(in, header) || header.compare(0, 10, "YUV4MPEG2 ") != 0) {
        aWhy = "not a YUV4MPEG2 file";
        return false;
    }
    std::istringstream words(header.substr(10));
    for (std::string word; words >> word;) {
        if (word[0] == 'W') aFile.width = std::atoi(word.c_str() + 1);
        if (word[0] == 'H') aFile.height = std::atoi(word.c_str() + 1);
        if (word[0] == 'F' && std::sscanf(word.c_str() + 1, "%d:%d", &aFile.rateNumerator,
                                          &aFile.rateDenominator) != 2)
            aFile.rateNumerator = 0;
        if (word[0] == 'C' && word.compare(0, 4, "C420") != 0) {
            aWhy = "pictures other than 4:2:0 (" + word + ")";
            return false;
        }
    }
    if (aFile.width <= 0 || aFile.height <= 0 || aFile.width > kMaxSide ||
        aFile.height > kMaxSide || aFile.width % 2 || aFile.height % 2 ||
        aFile.rateNumerator <= 0 || aFile.rateDenominator <= 0) {
        aWhy = "no even size up to 4096 or no frame rate in its header";
        return false;
    }
    const size_t size = size_t(aFile.width) * size_t(aFile.height) * 3 / 2;
    for (std::string frame; aFile.pictures.size() < kMaxPictures && std::getline(in, frame);) {
        if (frame.compare(0, 5, "FRAME") != 0) break;
        std::vector<unsigned char> picture(size);
        if (!in.read(reinterpret_cast<char*>(picture.data()), std::streamsize(size))) break;
        aFile.pictures.push_back(std::move(picture));
    }
    if (aFile.pictures.empty()) aWhy = "no whole picture";
    return !aFile.pictures.empty();
}

struct Options {
    std::string controller, meeting = "video-peer", camera;
    unsigned user = 0;
};

bool Parse(int argc, char** argv, Options& aOptions) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--controller")
            aOptions.controller = value;
        else if (option == "--meeting")
            aOptions.meeting = value;
        else if (option == "--user")
            aOptions.user = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        else if (option == "--camera")
            aOptions.camera = value;
        else
            return false;
    }
    return argc % 2 == 1 && !aOptions.controller.empty() && aOptions.user != 0 &&
           !aOptions.camera.empty();
}

// Whether anyone watches: the latest open report of the video component.
bool Watched(const std::vector<VideoParticipant::Event>& aEvents) {
    for (auto event = aEvents.rbegin(); event != aEvents.rend(); ++event)
        if (event->what == "open") return event->a != 0;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: video_peer --controller HOST:PORT --meeting M --user N --camera "
                     "FILE.y4m\n");
        return 2;
    }
    Y4mFile camera;
    std::string why;
    if (!ReadY4m(options.camera, camera, why)) {
        std::fprintf(stderr, "video_peer: cannot play %s: %s\n", options.camera.c_str(),
                     why.c_str());
        return 2;
    }
    // A library home of its own, so that its settings and logs are apart from every other's.
    PeerHome home("/tmp/confkit-video-peer-XXXXXX");
    if (home.Path().empty()) return 3;
    UseNoSoundDevices();

    // The library's main thread is never ended: the library's exit handlers still use it.
    static threadtest::TaskThread* main = new threadtest::TaskThread;
    VideoParticipant self(*main);
    if (self.Join(options.controller, options.meeting, options.user) != 0) return 3;
    if (!self.WaitCount("enrolled", 1, kPatience)) return 3;
    self.Run([&] { self.Video().CreateLocalChannel(1); });
    Say("ready " + std::to_string(self.Self() & ~0xFFu));

    // The camera's pace: pictures are due at multiples of the frame period from the start.
    std::atomic<bool> leaving{false};
    std::thread sender([&] {
        const auto period =
            std::chrono::microseconds(1000000LL * camera.rateDenominator / camera.rateNumerator);
        bool watched = false;
        auto next = std::chrono::steady_clock::now();
        for (size_t i = 0; !leaving; ++i) {
            const bool now = Watched(self.Events());
            if (now != watched) {
                watched = now;
                Say(std::string("watched ") + (watched ? "1" : "0"));
                if (watched)
                    self.Video().InitializeMyVideo(camera.width, camera.height,
                                                   camera.rateNumerator / camera.rateDenominator);
            }
            if (watched) {
                const std::vector<unsigned char>& picture =
                    camera.pictures[i % camera.pictures.size()];
                self.Video().SendMyVideoData(picture.data(), int(picture.size()), false,
                                             camera.width, camera.height, false);
            }
            next += period;
            std::this_thread::sleep_until(next);
        }
    });
    for (std::string line; std::getline(std::cin, line);) {
    }
    leaving = true;
    sender.join();
    self.Exit();
    return 0;
}

// Two participants, each in a process of its own with its own component controller and
// components, see each other's video through the test conference server on 127.0.0.1: the
// sender creates its camera channel and sends a moving test picture made by ffmpeg, the viewer
// opens the channel, and the test compares what the viewer's sink got with the source.
//
// The test program is also the participant: run with "--role sender|viewer" it plays one of
// them against the controller it is given and writes what it saw to files in a folder the
// test made.
#include <gtest/gtest.h>
#include <openssl/crypto.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/FfmpegCli.h"
#include "support/NetworkTestUtil.h"
#include "support/TestConfServer.h"
#include "support/TestHome.h"
#include "support/ThreadTestUtil.h"
#include "support/VideoParticipant.h"
#include "support/VideoPictures.h"

extern char** environ;

namespace {

constexpr int kWidth = 640, kHeight = 480, kRate = 15;
constexpr size_t kRgbFrame = kWidth * kHeight * 3;  // 921,600
constexpr size_t kI420Frame = kWidth * kHeight * 3 / 2;
constexpr auto kPatience = std::chrono::seconds(40);

std::string g_self;  // this program, for the participants

using Options = std::map<std::string, std::string>;

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]).rfind("--", 0) == 0) options[argv[i] + 2] = argv[i + 1];
    return options;
}

void WriteResult(const std::string& aPath, const std::map<std::string, long long>& aValues) {
    std::ofstream out(aPath + ".part");
    for (const auto& entry : aValues) out << entry.first << "=" << entry.second << "\n";
    out.close();
    std::rename((aPath + ".part").c_str(), aPath.c_str());
}

std::map<std::string, long long> ReadResult(const std::string& aPath) {
    std::map<std::string, long long> values;
    std::ifstream in(aPath);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = std::atoll(line.c_str() + eq + 1);
    }
    return values;
}

bool Exists(const std::string& aPath) {
    struct stat st;
    return stat(aPath.c_str(), &st) == 0;
}

// --- the participants ---------------------------------------------------------------------

bool Enrolled(VideoParticipant& aMe, const Options& aOptions, unsigned aUser) {
    if (aMe.Join(aOptions.at("controller"), "e2e-video", aUser) != 0) return false;
    return aMe.WaitCount("enrolled", 1, kPatience);
}

bool OpenedWith(VideoParticipant& aMe, int aOpen, std::chrono::milliseconds aLimit) {
    return aMe.WaitFor(
        [&](const std::vector<VideoParticipant::Event>& aEvents) {
            for (const VideoParticipant::Event& e : aEvents)
                if (e.what == "open" && e.a == aOpen) return true;
            return false;
        },
        aLimit);
}

// Creates the camera channel, waits for a viewer and sends the source's frames at 15 fps,
// from the start again until the stop file appears when "loop" is set.
int RunSender(const Options& aOptions) {
    threadtest::TaskThread* main = new threadtest::TaskThread;  // left to the exit sequence
    VideoParticipant me(*main);
    const std::string dir = aOptions.at("dir");
    std::map<std::string, long long> result;
    if (!Enrolled(me, aOptions, 901)) return 3;
    result["self"] = me.Self();
    me.Run([&] { me.Video().CreateLocalChannel(1); });
    result["opened"] = OpenedWith(me, 1, kPatience);
    const std::vector<uint8_t> source = videotest::ReadFile(dir + "/src.yuv");
    const size_t frames = source.size() / kI420Frame;
    const bool loop = aOptions.count("loop") != 0;
    if (result["opened"] && frames > 0) {
        me.Video().InitializeMyVideo(kWidth, kHeight, 30);
        const auto interval = std::chrono::microseconds(1000000 / kRate);
        auto next = std::chrono::steady_clock::now();
        long long sent = 0;
        for (size_t i = 0; loop ? sent < 20 * kRate * 3 : i < frames; ++i, ++sent) {
            if (loop && Exists(dir + "/stop")) break;
            me.Video().SendMyVideoData(source.data() + (i % frames) * kI420Frame, kI420Frame, false,
                                       kWidth, kHeight, false);
            next += interval;
            std::this_thread::sleep_until(next);  // the camera's pace
        }
        result["sent"] = sent;
    }
    result["closed"] = OpenedWith(me, 0, kPatience);
    me.Exit();
    WriteResult(dir + "/sender.txt", result);
    std::fflush(nullptr);
    _exit(0);
}

// Opens the sender's channel when it appears and keeps every picture; "reopen" closes it after
// some pictures and opens it again.
int RunViewer(const Options& aOptions) {
    threadtest::TaskThread* main = new threadtest::TaskThread;  // left to the exit sequence
    VideoParticipant me(*main);
    const std::string dir = aOptions.at("dir");
    std::map<std::string, long long> result;
    std::FILE* pictures = std::fopen((dir + "/recv.rgb").c_str(), "wb");
    me.SetPictureTap([&](const unsigned char* aFrame, int aLength, unsigned long) {
        if (aLength > 0) std::fwrite(aFrame, 1, aLength, pictures);
    });
    if (!Enrolled(me, aOptions, 902)) return 3;
    result["self"] = me.Self();
    unsigned long channel = 0;
    me.WaitFor(
        [&](const std::vector<VideoParticipant::Event>& aEvents) {
            for (const VideoParticipant::Event& e : aEvents)
                if (e.what == "device" && e.a == 0) channel = e.channel;
            return channel != 0;
        },
        kPatience);
    result["channel"] = static_cast<long long>(channel);
    const size_t wanted = std::stoul(aOptions.at("pictures"));
    if (channel) {
        me.Video().SetHardDecoder(channel, false);
        me.Video().OpenVideo(channel);
        result["received"] = me.WaitCount("picture", wanted, kPatience);
        if (aOptions.count("reopen")) {
            me.Video().CloseVideo(channel);
            const size_t before = me.Count("picture");
            const auto reopened = std::chrono::steady_clock::now();
            me.Video().OpenVideo(channel);
            result["resumed"] = me.WaitCount("picture", before + 5, std::chrono::seconds(20));
            for (const VideoParticipant::Event& e : me.Events())
                if (e.what == "picture" && e.at > reopened) {
                    result["resumeMs"] =
                        std::chrono::duration_cast<std::chrono::milliseconds>(e.at - reopened)
                            .count();
                    break;
                }
        }
        me.Video().CloseVideo(channel);
    }
    // What the sink saw, in order.
    long long firstSize = -1, firstPicture = -1, index = 0, wrongSizes = 0, wrongLengths = 0,
              count = 0;
    for (const VideoParticipant::Event& e : me.Events()) {
        if (e.what == "size") {
            if (firstSize < 0) firstSize = index;
            if (e.a != kWidth || e.b != kHeight || e.channel != channel) ++wrongSizes;
        } else if (e.what == "picture") {
            if (firstPicture < 0) firstPicture = index;
            if (e.a != static_cast<int>(kRgbFrame)) ++wrongLengths;
            ++count;
        }
        ++index;
    }
    result["firstSize"] = firstSize;
    result["firstPicture"] = firstPicture;
    result["wrongSizes"] = wrongSizes;
    result["wrongLengths"] = wrongLengths;
    result["pictures"] = count;
    me.Exit();
    std::fclose(pictures);
    WriteResult(dir + "/viewer.txt", result);
    std::fflush(nullptr);
    _exit(0);
}

// --- the test -----------------------------------------------------------------------------

pid_t Spawn(const std::vector<std::string>& aArgs) {
    std::vector<char*> argv;
    for (const std::string& arg : aArgs) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// The participant's exit status, or -1 when it did not end in time (it is then killed).
int WaitExit(pid_t aPid, std::chrono::seconds aLimit) {
    const auto end = std::chrono::steady_clock::now() + aLimit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(aPid, &status, WNOHANG) == aPid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        threadtest::WaitUntil([] { return false; }, std::chrono::milliseconds(50));
    }
    kill(aPid, SIGKILL);
    waitpid(aPid, &status, 0);
    return -1;
}

class VideoThroughServer : public ::testing::Test {
protected:
    VideoThroughServer() : server(new TestConfServer) {
        char pattern[] = "/tmp/confdesk-video-e2e-XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~VideoThroughServer() override {
        server.reset();
        for (int turn = 0; turn < 3; ++turn) nettest::OnNetwork([] {});
        if (!getenv("CONFKIT_KEEP_TEST_HOME")) ffmpegcli::Run("rm -rf '" + dir + "'");
    }

    // Frames of ffmpeg's moving test picture as I420, and the same as packed RGB. The decoder
    // turns I420 into RGB with the full-range matrix, so the reference is made with that one
    // too: only the coding shows in the comparison.
    void MakeSource(int aFrames) {
        ASSERT_EQ(0, ffmpegcli::Run("ffmpeg -nostdin -v error -y -f lavfi -i "
                                    "testsrc2=size=640x480:rate=15 -frames:v " +
                                    std::to_string(aFrames) + " -pix_fmt yuv420p -f rawvideo '" +
                                    dir + "/src.yuv'")
                         .status);
        ASSERT_EQ(0, ffmpegcli::Run("ffmpeg -nostdin -v error -y -s 640x480 -pix_fmt yuvj420p "
                                    "-f rawvideo -i '" +
                                    dir +
                                    "/src.yuv' -pix_fmt rgb24 "
                                    "-f rawvideo '" +
                                    dir + "/src.rgb'")
                         .status);
    }
    void RunBoth(const std::vector<std::string>& aSenderExtra,
                 const std::vector<std::string>& aViewerExtra) {
        std::vector<std::string> common = {"--controller", server->ControllerAddress(), "--dir",
                                           dir};
        std::vector<std::string> sender = {g_self, "--role", "sender"};
        sender.insert(sender.end(), common.begin(), common.end());
        sender.insert(sender.end(), aSenderExtra.begin(), aSenderExtra.end());
        std::vector<std::string> viewer = {g_self, "--role", "viewer"};
        viewer.insert(viewer.end(), common.begin(), common.end());
        viewer.insert(viewer.end(), aViewerExtra.begin(), aViewerExtra.end());
        const pid_t a = Spawn(sender);
        ASSERT_GT(a, 0);
        const pid_t b = Spawn(viewer);
        ASSERT_GT(b, 0);
        EXPECT_EQ(0, WaitExit(b, std::chrono::seconds(120)));
        std::ofstream(dir + "/stop").put('1');
        EXPECT_EQ(0, WaitExit(a, std::chrono::seconds(120)));
        senderResult = ReadResult(dir + "/sender.txt");
        viewerResult = ReadResult(dir + "/viewer.txt");
    }

    std::unique_ptr<TestConfServer> server;
    std::string dir;
    std::map<std::string, long long> senderResult, viewerResult;
};

TEST_F(VideoThroughServer, TheViewerSeesTheSendersMovingPictureAndItsCloseStopsTheSending) {
    constexpr int kFrames = 60;
    MakeSource(kFrames);
    // The picture of a frame is given when the next frame begins: the last one waits.
    RunBoth({}, {"--pictures", std::to_string(kFrames - 1)});

    EXPECT_EQ(1, senderResult["opened"]);
    EXPECT_EQ(kFrames, senderResult["sent"]);
    EXPECT_EQ(1, senderResult["closed"]) << "the viewer's close gives OnOpenVideo(0)";
    ASSERT_NE(0, viewerResult["channel"]);
    EXPECT_EQ(0, viewerResult["channel"] & 0xFF) << "channel ids have index byte 0";
    EXPECT_EQ(1, viewerResult["received"]);
    ASSERT_GE(viewerResult["firstSize"], 0);
    EXPECT_LT(viewerResult["firstSize"], viewerResult["firstPicture"]);
    EXPECT_EQ(0, viewerResult["wrongSizes"]);
    EXPECT_EQ(0, viewerResult["wrongLengths"]);

    const std::vector<uint8_t> source = videotest::ReadFile(dir + "/src.rgb");
    const std::vector<uint8_t> received = videotest::ReadFile(dir + "/recv.rgb");
    ASSERT_EQ(0u, received.size() % kRgbFrame);
    const size_t frames = std::min(received.size(), source.size()) / kRgbFrame;
    ASSERT_GE(frames, static_cast<size_t>(kFrames - 1));
    double sum = 0, worst = 99;
    for (size_t i = 0; i < frames; ++i) {
        const double psnr = videotest::Psnr(source.data() + i * kRgbFrame,
                                            received.data() + i * kRgbFrame, kRgbFrame);
        sum += psnr;
        worst = std::min(worst, psnr);
    }
    const double mean = sum / frames;
    std::printf("video e2e: %zu pictures, PSNR mean %.2f dB, worst %.2f dB\n", frames, mean, worst);
    EXPECT_GE(mean, 30.0);
    EXPECT_GE(worst, 30.0);
}

TEST_F(VideoThroughServer, WithLostPacketsAReopenedChannelResumesAtTheNextKeyFrame) {
    MakeSource(90);
    server->SetVideoLoss(0.05, 7);
    RunBoth({"--loop", "1"}, {"--pictures", "10", "--reopen", "1"});

    EXPECT_EQ(1, senderResult["opened"]);
    EXPECT_EQ(1, viewerResult["received"]);
    EXPECT_EQ(1, viewerResult["resumed"]);
    EXPECT_EQ(0, viewerResult["wrongSizes"]) << "no picture of the wrong size";
    EXPECT_EQ(0, viewerResult["wrongLengths"]);
    EXPECT_LT(0u, server->VideoLost());
    // Key frames come every 6 s: a reopened channel waits at most that long for one.
    EXPECT_LE(viewerResult["resumeMs"], 7000);
    std::printf("video e2e with loss: %zu packets lost, pictures again %lld ms after the reopen\n",
                server->VideoLost(), viewerResult["resumeMs"]);
}

}  // namespace

int main(int argc, char** argv) {
    char self[4096] = {0};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    g_self = length > 0 ? std::string(self, length) : std::string(argv[0]);
    const Options options = ParseOptions(argc, argv);
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    if (options.count("role") && options.count("dir")) {
        // Its logs go with the test's folder, which the test removes.
        const std::string home = options.at("dir") + "/home-" + options.at("role");
        mkdir(home.c_str(), 0700);
        setenv("BRVK_RT_HOME", home.c_str(), 1);
        if (options.at("role") == "sender") return RunSender(options);
        if (options.at("role") == "viewer") return RunViewer(options);
        return 2;
    }
    TestHome home;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

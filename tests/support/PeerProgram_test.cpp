// A participant program's library home belongs to the test that starts it: the program keeps
// its logs and cache there, and the home goes once the program has ended, whether it left by
// itself or was killed for not leaving in time.
#include "support/PeerProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Millis = std::chrono::milliseconds;

// Whether the program wrote a log of its own process into its home, within the limit.
bool LogsInto(const PeerProgram& aProgram, Millis aLimit) {
    const std::string own = "_" + std::to_string(aProgram.Pid()) + ".";
    const auto deadline = std::chrono::steady_clock::now() + aLimit;
    do {
        std::error_code ignored;
        for (const auto& entry :
             fs::directory_iterator(fs::path(aProgram.Home()) / "logs", ignored))
            if (entry.path().filename().string().find(own) != std::string::npos) return true;
        std::this_thread::sleep_for(Millis(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

bool GoneWithin(const std::string& aPath, Millis aLimit) {
    const auto deadline = std::chrono::steady_clock::now() + aLimit;
    while (fs::exists(aPath)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(Millis(10));
    }
    return true;
}

// A participant that reads commands until its input closes; its join goes nowhere.
std::vector<std::string> FtPeerArguments() {
    return {"--controller", "127.0.0.1:9", "--meeting", "home", "--user", "7"};
}

TEST(PeerProgramHome, AKilledProgramsHomeGoesWithIt) {
    std::string home;
    {
        PeerProgram program("ft_peer", FtPeerArguments());
        ASSERT_TRUE(program.Started());
        home = program.Home();
        ASSERT_FALSE(home.empty());
        EXPECT_EQ(0u, home.rfind("/tmp/confkit-ft_peer-", 0)) << home;
        EXPECT_TRUE(LogsInto(program, Millis(30000))) << home;
        // Its input stays open: the program is still running when it is killed here.
    }
    EXPECT_FALSE(fs::exists(home)) << home;
}

TEST(PeerProgramHome, AProgramThatLeftKeepsItsHomeUntilTheTestLetsGo) {
    std::string home;
    {
        PeerProgram program("ft_peer", FtPeerArguments());
        ASSERT_TRUE(program.Started());
        home = program.Home();
        ASSERT_TRUE(LogsInto(program, Millis(30000))) << home;
        program.CloseInput();
        const int status = program.Wait(Millis(30000));
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(0, WEXITSTATUS(status));
        // The logs are still there to be read after it ended.
        EXPECT_TRUE(fs::is_directory(fs::path(home) / "logs")) << home;
    }
    EXPECT_FALSE(fs::exists(home)) << home;
}

// A test killed by a signal removes nothing: the next one removes the homes whose test is gone,
// and leaves those of tests still running.
TEST(PeerProgramHome, TheHomesOfAKilledTestGoWithTheNextProgramStarted) {
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(gone, waitpid(gone, nullptr, 0));
    std::string orphan = "/tmp/confkit-ft_peer-XXXXXX", running = orphan;
    ASSERT_TRUE(mkdtemp(&orphan[0]));
    ASSERT_TRUE(mkdtemp(&running[0]));
    std::ofstream(fs::path(orphan) / ".test-pid") << gone;
    std::ofstream(fs::path(running) / ".test-pid") << getpid();
    {
        PeerProgram program("ft_peer", FtPeerArguments());
        // Another test's program may be removing it at the same time, and finish a little later.
        EXPECT_TRUE(GoneWithin(orphan, Millis(10000))) << orphan;
        EXPECT_TRUE(fs::exists(running)) << running;
        EXPECT_TRUE(fs::exists(program.Home())) << program.Home();
    }
    std::error_code ignored;
    fs::remove_all(running, ignored);
}

}  // namespace

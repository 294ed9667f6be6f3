// The thread manager's life in a process of its own: its first use, from many threads at once,
// and a whole run of the main job up to the exit handler. Each case runs in a child process,
// so that the first use is truly the first; the parent never touches the library.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/ThreadTestUtil.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"

namespace {

namespace fs = std::filesystem;

// Runs aBody in a child with its own library home and waits, bounded, for its exit code;
// the child leaves through exit(), so the exit handlers run.
int RunChild(const std::string& aHome, const std::function<int()>& aBody) {
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        setenv("BRVK_RT_HOME", aHome.c_str(), 1);
        exit(aBody());
    }
    if (pid < 0) return -1;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string NewHome(const std::string& aName) {
    std::string home = std::string(getenv("BRVK_RT_HOME")) + "/" + aName;
    fs::create_directories(home);
    return home;
}

// Every line of every error file below aHome's log folder.
std::vector<std::string> ErrorLines(const std::string& aHome) {
    std::vector<std::string> lines;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(aHome + "/logs", ignored)) {
        if (entry.path().filename().string().find("_error_") == std::string::npos) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            if (line.find("ERROR:") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

TEST(ThreadManagerFirstUse, ManyThreadsMakingTheFirstCallAtOnceAllGetTheOneManager) {
    const int kThreads = 8;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        int rc = RunChild(NewHome("first" + std::to_string(round)), [] {
            std::atomic<bool> go(false);
            std::atomic<int> ready(0);
            CRtThreadManager* got[kThreads] = {};
            std::vector<std::thread> threads;
            for (int i = 0; i < kThreads; ++i) {
                threads.emplace_back([&, i] {
                    ++ready;
                    while (!go.load()) {
                    }
                    got[i] = CRtThreadManager::Instance();
                    // What a caller does next with it: only a built manager answers.
                    if (got[i] && !got[i]->GetThread(CRtThreadManager::TT_NETWORK))
                        got[i] = nullptr;
                });
            }
            while (ready.load() < kThreads) {
            }
            go = true;
            for (std::thread& thread : threads) thread.join();
            std::set<CRtThreadManager*> distinct(got, got + kThreads);
            return distinct.size() == 1 && *distinct.begin() ? 0 : 1;
        });
        ASSERT_EQ(rc, 0);
    }
}

// The main job as the library runs it: the first use adopts this thread, the main loop moves
// to a thread of its own, work runs on the main, network and a user thread, and the process
// exits through the exit handler. Nothing of it is an error.
TEST(ThreadManagerFirstUse, TheMainJobStartsAndStopsWithoutAnErrorLine) {
    std::string home = NewHome("mainjob");
    int rc = RunChild(home, [] {
        if (!threadtest::StartMainThreadLikeTheLibrary()) return 2;
        CRtThreadManager* manager = CRtThreadManager::Instance();
        CRtThread* user = nullptr;
        if (manager->CreateUserTaskThread(user) != RT_OK) return 3;
        std::atomic<int> ran(0);
        for (int type : {CRtThreadManager::TT_MAIN, CRtThreadManager::TT_NETWORK}) {
            if (threadtest::RunOn(manager->GetThreadEventQueue(type), [&ran] { ++ran; }) != RT_OK)
                return 4;
        }
        if (threadtest::RunOn(user->GetEventQueue(), [&ran] { ++ran; }) != RT_OK) return 5;
        return ran == 3 ? 0 : 6;
    });
    ASSERT_EQ(rc, 0);
    // The run logged at all, so an empty error file means something.
    std::error_code ignored;
    ASSERT_FALSE(fs::is_empty(home + "/logs", ignored));
    EXPECT_EQ(ErrorLines(home), std::vector<std::string>{});
}

}  // namespace

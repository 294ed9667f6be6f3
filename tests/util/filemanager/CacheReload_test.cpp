/*
 * Proves that cached blocks outlive the process that wrote them. The parent test starts its own
 * binary again, filtered to the writer test, and waits for it to exit; the child fills a permanent
 * file and records the file's id and one checksum per block in sums.txt. The parent then opens the
 * file by that id and compares each block with its recorded sum. The two processes share only the
 * named folder, whose path travels in an environment variable.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/FileCacheFixture.h"

extern char** environ;

namespace {

const unsigned kBlocks = 10000;
const unsigned kBlockLen = 1024;
const char kDirVariable[] = "SD_CACHE_RELOAD_DIR";

// The child takes the folder from the variable and the parent falls back to the home folder. Since
// the parent passes on its own result, both arrive at the same path.
std::string ReloadDir() {
    const char* dir = getenv(kDirVariable);
    return dir ? dir : std::string(getenv("BRVK_RT_HOME")) + "/reload";
}

// FNV-1a over the block's bytes.
unsigned long long Checksum(const std::string& aBytes) {
    unsigned long long hash = 1469598103934665603ull;
    for (unsigned char c : aBytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

std::string BlockBytes(unsigned aId) {
    std::string bytes(kBlockLen, 0);
    // Seeding with the id gives each block its own content, so a block returned in place of
    // another shows up as a wrong checksum. The unsigned arithmetic wraps, which is well defined.
    unsigned state = aId * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

// A server-role cache that keeps its files across processes: its folder is named, not per
// process, and is never wiped.
class CacheReload : public FileCacheFixture {
protected:
    CacheReload() : FileCacheFixture(1, 6, ReloadDir()) {}
};

// The writing process: run by the test below, skipped in an ordinary run.
TEST_F(CacheReload, WriterPhase) {
    // The variable doubles as the mark of the child process.
    if (!getenv(kDirVariable)) GTEST_SKIP() << "runs as the child of the reload test";
    tagFileInfo info = FileInfo(tagFileInfo::FFLAG_PERMANENT, 1, kBlocks);
    // The stream's destructor flushes this file before the child exits, and the parent reads it
    // only after that exit.
    std::ofstream sums(ReloadDir() + "/sums.txt");
    sums << std::string(FMFileIDToString(info.fileID)) << "\n";
    OnCaller([&] {
        IFMFile* file = nullptr;
        ASSERT_EQ(0, Manager()->CreateFile(file, info));
        Manager()->AttachFile(info.fileID);
        for (unsigned id = 1; id <= kBlocks; ++id) {
            std::string bytes = BlockBytes(id);
            IFMBlock* block = nullptr;
            ASSERT_EQ(0, file->GetBlock(block, id, 1));
            CRtMessageBlock* data = Bytes(bytes);
            ASSERT_EQ(0, block->WriteData(kBlockLen, 0, *data));
            data->DestroyChained();
            block->ReleaseReference();
            sums << id << " " << Checksum(bytes) << "\n";
        }
        file->ReleaseReference();
        // Saves the file's table and lets the disk writes finish.
        Manager()->UnInitialize();
    });
    OnCaller([] {});
}

TEST_F(CacheReload, TenThousandBlocksSurviveTheProcessThatWroteThem) {
    std::string dir = ReloadDir();
    std::string variable = std::string(kDirVariable) + "=" + dir;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    // The environment holds bare pointers, so variable has to stay alive and unchanged until the
    // spawn has returned.
    env.push_back(&variable[0]);
    env.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=CacheReload.WriterPhase";
    char* argv[] = {&self[0], &filter[0], nullptr};
    pid_t writer = 0;
    ASSERT_EQ(0, posix_spawn(&writer, self.c_str(), nullptr, nullptr, argv, env.data()));
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(200);
    // WNOHANG returns 0 while the child still runs, which leaves room to check the deadline
    // between polls.
    while (waitpid(writer, &status, WNOHANG) == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the writer did not end";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(0, WEXITSTATUS(status));

    std::ifstream sums(dir + "/sums.txt");
    std::string idText;
    ASSERT_TRUE(std::getline(sums, idText));
    _GUID id = FMFileID_None;
    ASSERT_TRUE(StringToFMFileID(CRtString(idText), id));
    // Ids start at 1, so slot 0 stays unused, and at() throws on an id above kBlocks.
    std::vector<unsigned long long> expected(kBlocks + 1, 0);
    unsigned blockId = 0;
    unsigned long long sum = 0;
    while (sums >> blockId >> sum) expected.at(blockId) = sum;

    unsigned intact = 0;
    OnCaller([&] {
        IFMFile* file = nullptr;
        ASSERT_EQ(0, Manager()->GetFile(file, id, 1));
        for (unsigned id = 1; id <= kBlocks; ++id) {
            IFMBlock* block = nullptr;
            ASSERT_EQ(0, file->GetBlock(block, id, 0)) << id;
            CRtMessageBlock* data = nullptr;
            ASSERT_EQ(0, block->ReadData(0, kBlockLen, data)) << id;
            if (Checksum(std::string(data->FlattenChained())) == expected[id]) ++intact;
            data->DestroyChained();
            block->ReleaseReference();
        }
        file->ReleaseReference();
        // The loop's block number hid the outer id; from here the name means the file's _GUID
        // again.
        Manager()->AttachFile(id);
        Manager()->DetachFile(id);
    });
    EXPECT_EQ(kBlocks, intact);
}

}  // namespace

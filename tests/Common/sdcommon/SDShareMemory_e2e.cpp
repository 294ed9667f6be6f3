// A file 24 times the file cache's memory ceiling, shared through the test shared-data
// server by one participant and fetched by another, each a process of its own on the real
// service with a 4 MiB ceiling: the block data each cache holds in memory stays within the
// ceiling while the file moves and once it has, the rest going to the cache's disk files, and
// the fetcher's bytes hash as the sharer's. A second fetcher takes the file from the first
// over a peer link, whose blocks must then come back from its disk.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/Md5Hex.h"
#include "support/PeerProgram.h"
#include "support/SDPeerPrograms.h"
#include "support/SDSharePattern.h"
#include "support/TestHome.h"
#include "support/TestProviderController.h"
#include "support/TestSDServer.h"

namespace {

using std::chrono::seconds;

const char kGroup[] = "sd-memory";
const unsigned int kBlocks = 96;
const unsigned int kBlockSize = 1024 * 1024;  // 96 blocks: 96 MiB
const unsigned int kSeed = 57;
const unsigned long long kCeiling = 4u << 20;
const unsigned long long kFileBytes = static_cast<unsigned long long>(kBlocks) * kBlockSize;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
const bool kUnderSanitizer = true;
#else
const bool kUnderSanitizer = false;
#endif
#else
const bool kUnderSanitizer = false;
#endif

std::string Field(const std::string& aLine, const std::string& aKey) {
    std::istringstream words(aLine);
    std::string word;
    while (words >> word)
        if (word.compare(0, aKey.size() + 1, aKey + "=") == 0) return word.substr(aKey.size() + 1);
    return std::string();
}

unsigned long long Number(const std::string& aLine, const std::string& aKey) {
    const std::string value = Field(aLine, aKey);
    return value.empty() ? ~0ull : std::stoull(value);
}

// Kilobytes of a process's memory from its status: "VmRSS" now, "VmHWM" at its peak.
long MemoryKb(pid_t aPid, const std::string& aField) {
    std::ifstream status("/proc/" + std::to_string(aPid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, aField.size() + 1, aField + ":") == 0)
            return std::stol(line.substr(aField.size() + 1));
    return -1;
}

std::unique_ptr<PeerProgram> StartParticipant(const std::string& aName,
                                              const std::vector<std::string>& aArgs) {
    return sdpeers::Start(aName, aArgs);
}

std::vector<std::string> Args(const std::string& aRole, const TestSDServer& aServer,
                              std::vector<std::string> aMore) {
    aMore.insert(aMore.begin(), {"--memory-ceiling", std::to_string(kCeiling)});
    return sdpeers::Args(aRole, aServer, kGroup, kBlocks, aMore);
}

// What a participant's cache held in memory at its last line and at most before, and what
// the process kept resident at its peak, measured against the file's size.
void ExpectWithinTheCeiling(const std::string& aWho, const std::string& aDone, pid_t aPid) {
    EXPECT_LE(Number(aDone, "memo-peak"), kCeiling) << aWho << ": " << aDone;
    EXPECT_LE(Number(aDone, "memo"), kCeiling) << aWho << ": " << aDone;
    // Without the ceiling the whole file stays resident; the program itself needs some 30 MiB.
    // The sanitizers hold memory of their own and keep freed memory back for a while, so
    // there only the cache's own count tells.
    const long peakKb = MemoryKb(aPid, "VmHWM");
    ::testing::Test::RecordProperty(aWho + "_peak_rss_kb", std::to_string(peakKb));
    if (kUnderSanitizer) return;
    EXPECT_GT(peakKb, 0) << aWho;
    EXPECT_LT(static_cast<unsigned long long>(peakKb) * 1024, kFileBytes * 3 / 4)
        << aWho << " peak resident " << peakKb << " kB";
}

TEST(SDShareMemoryE2E, AFileBeyondTheCeilingMovesWholeWithBlockDataInMemoryWithinIt) {
    TestSDServer server;
    ASSERT_NE(server.Address().m_wPort, 0);
    Md5Stream expected;
    for (unsigned int block = 1; block <= kBlocks; ++block)
        expected.Add(SDSharePattern(kBlockSize, SDShareBlockSeed(kSeed, block)));
    const std::string md5 = expected.Hex();

    auto a = StartParticipant(
        "a", Args("share", server,
                  {"--block-size", std::to_string(kBlockSize), "--seed", std::to_string(kSeed)}));
    ASSERT_FALSE(a->LineStartingWith("joined", seconds(30)).empty());
    const std::string fileLine = a->LineStartingWith("file=", seconds(10));
    const std::string file = Field(fileLine, "file");
    const std::string fmid = Field(fileLine, "fmid");
    ASSERT_FALSE(file.empty());
    const std::string shared = a->LineStartingWith("share-done", seconds(180));
    ASSERT_FALSE(shared.empty()) << "the share did not complete";
    EXPECT_EQ(Field(shared, "doubled"), "0");
    ExpectWithinTheCeiling("sharer", shared, a->Pid());

    auto b =
        StartParticipant("b", Args("fetch", server, {"--file", file, "--fmid", fmid, "--listen"}));
    ASSERT_FALSE(b->LineStartingWith("joined", seconds(30)).empty());
    const std::string fetched = b->LineStartingWith("fetch-done", seconds(180));
    ASSERT_FALSE(fetched.empty()) << "the fetch did not complete";
    EXPECT_EQ(Field(fetched, "md5"), md5);
    EXPECT_EQ(Field(fetched, "doubled"), "0");
    ExpectWithinTheCeiling("fetcher", fetched, b->Pid());

    // C is sent to B, which holds most of the file on disk only.
    auto c =
        StartParticipant("c", Args("fetch", server, {"--file", file, "--fmid", fmid, "--listen"}));
    ASSERT_FALSE(c->LineStartingWith("joined", seconds(30)).empty());
    const std::string fromPeer = c->LineStartingWith("fetch-done", seconds(180));
    ASSERT_FALSE(fromPeer.empty()) << "the fetch from the peer did not complete";
    EXPECT_EQ(Field(fromPeer, "md5"), md5);
    EXPECT_GT(Number(fromPeer, "p2p"), 0u) << fromPeer;
    ExpectWithinTheCeiling("peer fetcher", fromPeer, c->Pid());
    EXPECT_EQ(server.BadTotal(), 0u);
}

}  // namespace

int main(int argc, char** argv) {
    TestHome home;
    if (home.Path().empty()) return 1;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

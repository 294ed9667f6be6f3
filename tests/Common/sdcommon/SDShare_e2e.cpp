// Three participants of one shared-data group, each a process of its own on the real service,
// through the test shared-data server on 127.0.0.1: A shares a 20 MiB file block by block, B
// fetches it from the server, C from B over a peer link. The server drops A's connection
// halfway through the share and B's halfway through its fetch; both join again and finish with
// nothing lost or doubled. Then a cancelled share and a cancelled retrieve end only what they
// name.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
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

const char kGroup[] = "sd-e2e";
const unsigned int kBlocks = 80;
const unsigned int kBlockSize = 256 * 1024;  // 80 blocks: 20 MiB
const unsigned int kSeed = 41;

// A line's value of a key ("key=value"), or empty.
std::string Field(const std::string& aLine, const std::string& aKey) {
    std::istringstream words(aLine);
    std::string word;
    while (words >> word)
        if (word.compare(0, aKey.size() + 1, aKey + "=") == 0) return word.substr(aKey.size() + 1);
    return std::string();
}

std::string ExpectedMd5() {
    std::string whole;
    whole.reserve(static_cast<size_t>(kBlocks) * kBlockSize);
    for (unsigned int block = 1; block <= kBlocks; ++block)
        whole += SDSharePattern(kBlockSize, SDShareBlockSeed(kSeed, block));
    return Md5Hex(whole);
}

std::unique_ptr<PeerProgram> StartParticipant(const std::string& aName,
                                              const std::vector<std::string>& aArgs) {
    return sdpeers::Start(aName, aArgs);
}

std::vector<std::string> Args(const std::string& aRole, const TestSDServer& aServer,
                              std::vector<std::string> aMore) {
    return sdpeers::Args(aRole, aServer, kGroup, kBlocks, aMore);
}

// The node id in a participant's "joined" line.
CBrenSID NodeOf(const std::string& aJoined) {
    return CBrenSID(static_cast<unsigned int>(std::stoul(Field(aJoined, "node"))));
}

TEST(SDShareE2E, AFileSharedThroughTheServerReachesAFetcherAndItsPeerWhole) {
    TestSDServer server;
    ASSERT_NE(server.Address().m_wPort, 0);
    server.Controller().AnswerSDGroupPing(0, TestSDServer::SERVER_NUMBER, {server.Address()},
                                          server.Address());
    const std::string md5 = ExpectedMd5();

    // A shares; its server connection drops halfway and the share goes on after the re-join.
    auto a = StartParticipant("a", Args("share", server,
                                        {"--block-size", std::to_string(kBlockSize), "--seed",
                                         std::to_string(kSeed), "--cancel"}));
    ASSERT_TRUE(a->Started());
    const std::string aJoined = a->LineStartingWith("joined", seconds(30));
    ASSERT_FALSE(aJoined.empty());
    const std::string fileLine = a->LineStartingWith("file=", seconds(10));
    const std::string file = Field(fileLine, "file");
    const std::string fmid = Field(fileLine, "fmid");
    ASSERT_FALSE(file.empty());
    ASSERT_FALSE(
        a->LineStartingWith("shared=" + std::to_string(kBlocks / 2), seconds(120)).empty());
    ASSERT_TRUE(server.Drop(NodeOf(aJoined)));
    const std::string aRejoined = a->LineStartingWith("joined", seconds(60));
    EXPECT_EQ(Field(aRejoined, "count"), "2");
    const std::string shared = a->LineStartingWith("share-done", seconds(180));
    ASSERT_FALSE(shared.empty()) << "the share did not complete";
    EXPECT_EQ(Field(shared, "doubled"), "0");
    for (unsigned int block = 1; block <= kBlocks; ++block)
        ASSERT_EQ(server.BlockBytes(kGroup, std::stoul(file), block),
                  SDSharePattern(kBlockSize, SDShareBlockSeed(kSeed, block)))
            << "block " << block;
    RecordProperty("share_seconds", Field(shared, "seconds"));

    // The second file: the cancelled block is the only one not confirmed.
    const std::string extraLine = a->LineStartingWith("extra=", seconds(10));
    const std::string extra = Field(extraLine, "extra");
    ASSERT_FALSE(extra.empty());
    EXPECT_EQ(a->LineStartingWith("cancel-done", seconds(30)), "cancel-done confirmed=1,2,3");

    // B fetches from the server, listening for peers; its connection drops halfway too.
    auto b =
        StartParticipant("b", Args("fetch", server, {"--file", file, "--fmid", fmid, "--listen"}));
    const std::string bJoined = b->LineStartingWith("joined", seconds(30));
    ASSERT_FALSE(bJoined.empty());
    ASSERT_FALSE(b->LineStartingWith("got=" + std::to_string(kBlocks / 2), seconds(120)).empty());
    ASSERT_TRUE(server.Drop(NodeOf(bJoined)));
    EXPECT_EQ(Field(b->LineStartingWith("joined", seconds(60)), "count"), "2");
    const std::string fetched = b->LineStartingWith("fetch-done", seconds(180));
    ASSERT_FALSE(fetched.empty()) << "B's fetch did not complete";
    EXPECT_EQ(Field(fetched, "md5"), md5);
    EXPECT_EQ(Field(fetched, "doubled"), "0");
    RecordProperty("fetch_server_seconds", Field(fetched, "seconds"));

    // C fetches from B where B holds the blocks (the server sends a peer-capable fetcher to
    // the holders), and then the second file, cancelling one.
    auto c = StartParticipant("c", Args("fetch", server,
                                        {"--file", file, "--fmid", fmid, "--listen", "--cancel",
                                         extra, "--cancel-fmid", Field(extraLine, "fmid")}));
    ASSERT_FALSE(c->LineStartingWith("joined", seconds(30)).empty());
    const std::string fromPeer = c->LineStartingWith("fetch-done", seconds(180));
    ASSERT_FALSE(fromPeer.empty()) << "C's fetch did not complete";
    EXPECT_EQ(Field(fromPeer, "md5"), md5);
    EXPECT_EQ(Field(fromPeer, "doubled"), "0");
    EXPECT_EQ(std::stoull(Field(fromPeer, "p2p")),
              static_cast<unsigned long long>(kBlocks) * kBlockSize)
        << fromPeer;
    RecordProperty("fetch_peer_seconds", Field(fromPeer, "seconds"));
    EXPECT_EQ(c->LineStartingWith("cancel-done", seconds(30)), "cancel-done confirmed=1,3");
    // Nothing more comes for the cancelled ones.
    EXPECT_EQ(a->LineStartingWith("late", seconds(2)), "");
    EXPECT_EQ(c->LineStartingWith("late", seconds(2)), "");
    EXPECT_EQ(server.BadTotal(), 0u);
}

}  // namespace

int main(int argc, char** argv) {
    TestHome home;
    if (home.Path().empty()) return 1;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

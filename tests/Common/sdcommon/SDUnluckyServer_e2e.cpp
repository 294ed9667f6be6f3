// Participants of one shared-data group, each a process of its own on the real service, against
// a test shared-data server on 127.0.0.1 that behaves badly or unluckily: it refuses a node that
// had joined, unasked, in the middle of its share; a fetcher asks for every block before the
// file's record has reached it; and a shared file's name holds a line break with a forged log
// line after it. The share and the fetch still end whole, and the name stays inside its line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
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

const char kGroup[] = "sd-unlucky";
const unsigned int kBlocks = 24;
const unsigned int kBlockSize = 64 * 1024;
const unsigned int kSeed = 17;
const char kForged[] = "$20270101 00:00:00.000 1 ERROR: sd-forged";

// A line's value of a key ("key=value"), or empty.
std::string Field(const std::string& aLine, const std::string& aKey) {
    std::istringstream words(aLine);
    std::string word;
    while (words >> word)
        if (word.compare(0, aKey.size() + 1, aKey + "=") == 0) return word.substr(aKey.size() + 1);
    return std::string();
}

using sdpeers::Home;

// One participant, with a library home of its own, where its logs go too.
std::unique_ptr<PeerProgram> StartParticipant(const std::string& aName, const std::string& aRole,
                                              const TestSDServer& aServer,
                                              const std::vector<std::string>& aMore) {
    return sdpeers::Start(aName, sdpeers::Args(aRole, aServer, kGroup, kBlocks, aMore));
}

std::vector<std::string> ShareArgs(const std::string& aName) {
    return {"--block-size", std::to_string(kBlockSize), "--seed", std::to_string(kSeed), "--name",
            aName};
}

CBrenSID NodeOf(const std::string& aJoined) {
    return CBrenSID(static_cast<unsigned int>(std::stoul(Field(aJoined, "node"))));
}

void ExpectBlocksOnServer(const TestSDServer& aServer, const std::string& aFile) {
    for (unsigned int block = 1; block <= kBlocks; ++block)
        ASSERT_EQ(aServer.BlockBytes(kGroup, std::stoul(aFile), block),
                  SDSharePattern(kBlockSize, SDShareBlockSeed(kSeed, block)))
            << "block " << block;
}

// The lines of every log file under a participant's home.
std::vector<std::string> LogLines(const std::string& aName) {
    std::vector<std::string> lines;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Home(aName), ignored)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".log") continue;
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) lines.push_back(line);
    }
    return lines;
}

class SDUnluckyServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.Address().m_wPort, 0);
        server.Controller().AnswerSDGroupPing(0, TestSDServer::SERVER_NUMBER, {server.Address()},
                                              server.Address());
    }
    TestSDServer server;
};

// Refused unasked while its pushes are under way, the sharer takes it as a lost link: it joins
// again and every block reaches the server once.
TEST_F(SDUnluckyServer, ARefusalOfAJoinedNodeIsALostLinkAndTheShareEndsWhole) {
    // The first block is stored but not confirmed: the sharer's queue waits on it.
    server.HoldPushConfirms(true);
    auto a = StartParticipant("refused", "share", server, ShareArgs("refused.bin"));
    ASSERT_TRUE(a->Started());
    const std::string joined = a->LineStartingWith("joined", seconds(30));
    ASSERT_FALSE(joined.empty());
    const std::string file = Field(a->LineStartingWith("file=", seconds(10)), "file");
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(
        server.WaitFor([&] { return !server.BlockBytes(kGroup, std::stoul(file), 1).empty(); },
                       std::chrono::seconds(30)));
    ASSERT_TRUE(server.Refuse(NodeOf(joined), 10001));
    EXPECT_EQ(Field(a->LineStartingWith("joined", seconds(60)), "count"), "2");
    server.HoldPushConfirms(false);
    const std::string shared = a->LineStartingWith("share-done", seconds(120));
    ASSERT_FALSE(shared.empty()) << "the share stalled after the refusal";
    EXPECT_EQ(Field(shared, "doubled"), "0");
    ExpectBlocksOnServer(server, file);
    for (const std::string& line : LogLines("refused"))
        EXPECT_EQ(line.find("Assert failed: GetGroup() && m_cligroup"), std::string::npos) << line;
    EXPECT_EQ(server.BadTotal(), 0u);
}

// Every block is asked before the record has come, and each is answered.
TEST_F(SDUnluckyServer, RetrievesAskedBeforeTheFileRecordAreAllAnswered) {
    auto a = StartParticipant("sharer", "share", server, ShareArgs("deck.bin"));
    const std::string fileLine = a->LineStartingWith("file=", seconds(30));
    const std::string file = Field(fileLine, "file");
    ASSERT_FALSE(file.empty());
    ASSERT_FALSE(a->LineStartingWith("share-done", seconds(120)).empty());

    auto b = StartParticipant("early", "fetch", server,
                              {"--file", file, "--fmid", Field(fileLine, "fmid"), "--early"});
    ASSERT_FALSE(b->LineStartingWith("joined", seconds(30)).empty());
    const std::string fetched = b->LineStartingWith("fetch-done", seconds(120));
    ASSERT_FALSE(fetched.empty()) << "a retrieve asked before the record was never answered";
    std::string whole;
    for (unsigned int block = 1; block <= kBlocks; ++block)
        whole += SDSharePattern(kBlockSize, SDShareBlockSeed(kSeed, block));
    EXPECT_EQ(Field(fetched, "md5"), Md5Hex(whole));
    EXPECT_EQ(Field(fetched, "failed"), "0");
    EXPECT_EQ(Field(fetched, "doubled"), "0");
}

// A file name with a line break and a forged log line after it is written with the break
// escaped by the sharer and by the fetcher that receives its record: no line is forged.
TEST_F(SDUnluckyServer, AFileNameFromTheWireForgesNoLogLine) {
    auto a = StartParticipant("namer", "share", server, ShareArgs(std::string("deck\n") + kForged));
    const std::string fileLine = a->LineStartingWith("file=", seconds(30));
    ASSERT_FALSE(fileLine.empty());
    ASSERT_FALSE(a->LineStartingWith("share-done", seconds(120)).empty());
    auto b =
        StartParticipant("reader", "fetch", server,
                         {"--file", Field(fileLine, "file"), "--fmid", Field(fileLine, "fmid")});
    ASSERT_FALSE(b->LineStartingWith("fetch-done", seconds(120)).empty());

    for (const char* participant : {"namer", "reader"}) {
        SCOPED_TRACE(participant);
        size_t escaped = 0;
        for (const std::string& line : LogLines(participant)) {
            EXPECT_NE(line.rfind(kForged, 0), 0u) << "forged: " << line;
            if (line.find(std::string("deck\\n") + kForged) != std::string::npos) ++escaped;
        }
        EXPECT_GT(escaped, 0u) << "the name was never logged";
    }
}

}  // namespace

int main(int argc, char** argv) {
    TestHome home;
    if (home.Path().empty()) return 1;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

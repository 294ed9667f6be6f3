// Three file-transfer participants, each a process of its own (the ft_peer program), in one
// conference of the test conference server on 127.0.0.1, their blocks stored and fetched
// through the test shared-data server: offers reach the others with name and time, downloads
// give byte-identical files, a cancel halfway and a withdrawal end only what they should, and
// a participant that leaves, or whose connection is lost, and joins again resumes its download.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/ParticipantProcess.h"
#include "support/ScratchFolder.h"
#include "support/TestConfServer.h"
#include "support/TestHome.h"
#include "support/TestProviderController.h"
#include "support/TestSDServer.h"
#include "support/TextWords.h"

namespace {

namespace fs = std::filesystem;
using Millis = std::chrono::milliseconds;

const Millis kPatience(30000);
// A 4 MiB download on a busy machine; the large one.
const Millis kLongPatience(240000);
const Millis kVeryLongPatience(600000);
const size_t kSmall = 550000;
// A download fetches one 64 KiB block after the other, each in a shared-data round trip or
// two: no step of it waits for the shared-data service's 100 ms tick, which would make the
// 800 blocks of the 50 MiB file take 80 s. It comes in seconds, so the large download from its
// start to the last block is held to a bound a tick per block could not meet. The sanitizer
// builds, which run every test again, take a 5 MiB one through the same steps, where the
// bound would not tell the two apart.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const size_t kLarge = 5u << 20;
const Millis kLargeDownloadBound = kVeryLongPatience;
#else
const size_t kLarge = 50u << 20;
const Millis kLargeDownloadBound(40000);
#endif
// The withdrawn and the resumed files: large enough to be caught in the middle.
const size_t kMedium = 4u << 20;

// Everything after the first `aWords` words.
std::string Rest(const std::string& aLine, int aWords) {
    std::istringstream words(aLine);
    std::string word;
    for (int i = 0; i < aWords; ++i) words >> word;
    std::string rest;
    std::getline(words >> std::ws, rest);
    return rest;
}

void MakeFile(const fs::path& aPath, size_t aSize, unsigned aSeed) {
    std::mt19937 random(aSeed);
    std::vector<char> bytes(aSize);
    for (size_t i = 0; i < aSize; i += 4) {
        const unsigned value = random();
        for (size_t k = 0; k < 4 && i + k < aSize; ++k) bytes[i + k] = char(value >> (8 * k));
    }
    std::ofstream(aPath, std::ios::binary).write(bytes.data(), std::streamsize(aSize));
}

// The names in a folder, sorted.
std::vector<std::string> Names(const fs::path& aFolder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(aFolder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One participant: its process and a folder to save into.
struct Peer {
    Peer(const TestConfServer& aServer, unsigned aUser)
        : process("ft_peer", {"--controller", aServer.ControllerAddress().c_str(), "--meeting",
                              "4848", "--user", std::to_string(aUser)}) {}
    // The line of the file's entry in this participant's list.
    std::string Info(const std::string& aName, Millis aLimit = kPatience) {
        return process.Await("info " + aName + " ", aLimit);
    }
    ParticipantProcess process;
    ScratchFolder saves{"ft-e2e"};
};

class FtParticipants : public ::testing::Test {
protected:
    void SetUp() override {
        // The conference's controller sends the shared-data group to the test server.
        const TransportAddress store = sd.Address();
        conf.Controller().AnswerSDGroupPing(0, TestSDServer::SERVER_NUMBER, {store}, store);
        for (unsigned user : {481u, 482u, 483u}) peers.emplace_back(new Peer(conf, user));
        for (auto& peer : peers) {
            const std::string joined = peer->process.Await("joined ");
            ASSERT_FALSE(joined.empty()) << "a participant did not join";
            nodes.push_back(static_cast<unsigned>(std::stoul(Word(joined, 1))));
        }
        // The session's channels come after the join: offers of small files go out until both
        // others list one.
        bool listed = false;
        for (int attempt = 0; attempt < 20 && !listed; ++attempt) {
            const std::string name = "probe" + std::to_string(attempt);
            MakeFile(offers.path / name, 10, attempt);
            A().process.Tell("offer " + (offers.path / name).string() + " probe");
            listed = !B().Info(name, Millis(3000)).empty() && !C().Info(name, Millis(3000)).empty();
        }
        ASSERT_TRUE(listed) << "offers never reached the others";
    }

    Peer& A() { return *peers[0]; }
    Peer& B() { return *peers[1]; }
    Peer& C() { return *peers[2]; }

    // Offers the file from A; A's entry of it (name, handle, size, own, time).
    std::string Offer(const std::string& aName, size_t aSize, unsigned aSeed,
                      const std::string& aDescription) {
        MakeFile(offers.path / aName, aSize, aSeed);
        A().process.Tell("offer " + (offers.path / aName).string() + " " + aDescription);
        return A().Info(aName);
    }

    TestSDServer sd;
    TestConfServer conf;
    ScratchFolder offers{"ft-e2e"};
    std::vector<std::unique_ptr<Peer>> peers;
    std::vector<unsigned> nodes;
};

// Whether a name in the folder starts with `aStart`.
bool HasNameStarting(const fs::path& aFolder, const std::string& aStart) {
    for (const std::string& name : Names(aFolder))
        if (name.compare(0, aStart.size(), aStart) == 0) return true;
    return false;
}

TEST_F(FtParticipants, OffersDownloadsCancelAndWithdrawalsBetweenProcesses) {
    const std::string offered = Offer("small.bin", kSmall, 1, "five-hundred-fifty-thousand");
    const std::string small = Word(offered, 2);
    ASSERT_FALSE(small.empty());
    const std::string large = Word(Offer("large.bin", kLarge, 2, "large"), 2);
    ASSERT_FALSE(large.empty());

    // Each other participant lists both with the offer's name, handle, size and time, the
    // large one once all its blocks are stored.
    for (Peer* other : {&B(), &C()}) {
        const std::string info = other->Info("small.bin");
        ASSERT_FALSE(info.empty());
        EXPECT_EQ(small, Word(info, 2));
        EXPECT_EQ(std::to_string(kSmall), Word(info, 3));
        EXPECT_EQ("0", Word(info, 4));
        EXPECT_EQ(Rest(offered, 5), Rest(info, 5));
        EXPECT_EQ(19u, Rest(info, 5).size()) << info;
        const std::string largeInfo = other->Info("large.bin", kLongPatience);
        ASSERT_FALSE(largeInfo.empty());
        EXPECT_EQ(std::to_string(kLarge), Word(largeInfo, 3));
    }

    // Both download the small one, then the large one, which B cancels halfway.
    for (Peer* other : {&B(), &C()})
        other->process.Tell("download " + small + " " + (other->saves.path / "small.bin").string());
    for (Peer* other : {&B(), &C()}) {
        EXPECT_EQ("down " + small + " 100", other->process.Await("down " + small + " 100"));
        EXPECT_TRUE(Contents(other->saves.path / "small.bin") ==
                    Contents(offers.path / "small.bin"));
    }
    B().process.Tell("cancel-at " + large + " 50");
    const auto largeStart = std::chrono::steady_clock::now();
    for (Peer* other : {&B(), &C()})
        other->process.Tell("download " + large + " " + (other->saves.path / "large.bin").string());

    // Meanwhile a third file: C's attempts to withdraw it change nothing, A's withdrawal ends
    // B's download in progress.
    const std::string third = Word(Offer("third.bin", kMedium, 3, "four-mebibytes"), 2);
    ASSERT_FALSE(third.empty());
    ASSERT_FALSE(B().Info("third.bin", kLongPatience).empty());
    ASSERT_FALSE(C().Info("third.bin", kLongPatience).empty());
    C().process.Tell("withdraw " + third);
    EXPECT_NE("withdraw " + third + " 0", C().process.Await("withdraw " + third));
    C().process.Tell("cancel-at " + third + " 5");
    C().process.Tell("download " + third + " " + (C().saves.path / "third.bin").string());
    EXPECT_EQ("cancel " + third + " 0", C().process.Await("cancel " + third, kLongPatience));
    C().process.Tell("delete " + third);
    EXPECT_EQ("delete " + third + " 0", C().process.Await("delete " + third));
    EXPECT_FALSE(HasNameStarting(C().saves.path, "third.bin"));
    A().process.Tell("has " + third);
    EXPECT_EQ("has " + third + " 1", A().process.Await("has " + third));

    B().process.Tell("hold-at " + third + " 20");
    B().process.Tell("download " + third + " " + (B().saves.path / "third.bin").string());
    ASSERT_FALSE(B().process.Await("held " + third, kLongPatience).empty());
    A().process.Tell("withdraw " + third);
    EXPECT_EQ("withdraw " + third + " 0", A().process.Await("withdraw " + third));
    B().process.Tell("release");
    EXPECT_EQ("deleted " + third, B().process.Await("deleted " + third));
    EXPECT_FALSE(B().process.Saw("down " + third + " 100"));
    EXPECT_FALSE(HasNameStarting(B().saves.path, "third.bin"));

    // Only B's partial file of the large one went: its small file stays, C's download ends
    // whole.
    EXPECT_EQ("cancel " + large + " 0", B().process.Await("cancel " + large, kVeryLongPatience));
    EXPECT_EQ("down " + large + " 100",
              C().process.Await("down " + large + " 100", kVeryLongPatience));
    const auto largeTook =
        std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - largeStart);
    EXPECT_LT(largeTook.count(), kLargeDownloadBound.count()) << "ms for the large download";
    EXPECT_TRUE(Contents(C().saves.path / "large.bin") == Contents(offers.path / "large.bin"));
    EXPECT_FALSE(B().process.Saw("down " + large + " 100"));
    EXPECT_EQ(std::vector<std::string>{"small.bin"}, Names(B().saves.path));
    EXPECT_EQ((std::vector<std::string>{"large.bin", "small.bin"}), Names(C().saves.path));
    EXPECT_EQ(kLarge, fs::file_size(offers.path / "large.bin"));
    EXPECT_EQ(0u, sd.BadTotal());
}

// Resumed, not restarted: the first progress after joining again is past where it was, and
// the file ends whole.
void ExpectResumedFrom(Peer& aPeer, const std::string& aFile, int aWas, const fs::path& aSource,
                       const fs::path& aTarget) {
    const std::string next = aPeer.process.Await("down " + aFile + " ", kLongPatience);
    ASSERT_FALSE(next.empty());
    EXPECT_GE(std::stoi(Word(next, 2)), aWas) << next;
    EXPECT_EQ("down " + aFile + " 100",
              aPeer.process.Await("down " + aFile + " 100", kLongPatience));
    EXPECT_TRUE(Contents(aTarget) == Contents(aSource)) << aTarget;
    EXPECT_EQ(std::vector<std::string>{aTarget.filename().string()}, Names(aTarget.parent_path()));
}

TEST_F(FtParticipants, AParticipantThatLeavesOrIsCutOffAndJoinsAgainResumes) {
    const std::string file = Word(Offer("resume.bin", kMedium, 4, "resumed"), 2);
    ASSERT_FALSE(file.empty());
    const fs::path source = offers.path / "resume.bin";
    ASSERT_FALSE(B().Info("resume.bin", kLongPatience).empty());
    ASSERT_FALSE(C().Info("resume.bin", kLongPatience).empty());

    // B leaves the conference in the middle of its download; C's conference connection goes
    // as a failing network takes it. Both programs join again.
    B().process.Tell("leave-at " + file + " 40");
    C().process.Tell("hold-at " + file + " 30");
    for (Peer* other : {&B(), &C()})
        other->process.Tell("download " + file + " " + (other->saves.path / "resume.bin").string());
    const std::string held = C().process.Await("held " + file, kLongPatience);
    ASSERT_FALSE(held.empty());
    ASSERT_TRUE(conf.DropCommand(CBrenSID(nodes[2])));
    C().process.Tell("release");
    const std::string leaving = B().process.Await("leaving at " + file, kLongPatience);
    ASSERT_FALSE(leaving.empty());
    for (Peer* other : {&B(), &C()}) {
        ASSERT_FALSE(other->process.Await("left ").empty());
        other->process.Drop("down " + file + " ");  // what came before the leave
        other->process.Tell("join");
        ASSERT_FALSE(other->process.Await("joined ").empty());
    }
    ExpectResumedFrom(B(), file, std::stoi(Word(leaving, 3)), source,
                      B().saves.path / "resume.bin");
    ExpectResumedFrom(C(), file, std::stoi(Word(held, 2)), source, C().saves.path / "resume.bin");
}

}  // namespace

int main(int argc, char** argv) {
    TestHome home;
    if (home.Path().empty()) return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Three participants, each a process of its own (the ds_peer program) in one conference of the
// test conference server on 127.0.0.1, draw on one whiteboard page: the host 300 rectangles and
// an attendee 40 more. Every participant is handed each of the others' annotations once and
// under an id no other annotation has, which a window that keeps one annotation per id needs
// to hold them all.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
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

struct Peer {
    Peer(const TestConfServer& aServer, unsigned aUser, const std::string& aRole)
        : process("ds_peer", {"--controller", aServer.ControllerAddress().c_str(), "--meeting",
                              "4646", "--user", std::to_string(aUser), "--role", aRole, "--saves",
                              saves.path.string()}) {}
    ScratchFolder saves{"ds-ant-e2e"};  // before the process, which is told its path
    ParticipantProcess process;
};

// Draws `aCount` small rectangles along the page and returns the ids the peer gave them.
std::vector<std::string> Draw(Peer& aPeer, const std::string& aDoc, int aCount, int aTop) {
    for (int i = 0; i < aCount; ++i) {
        const int left = 10 + (i % 100) * 39, top = aTop + (i / 100) * 40;
        aPeer.process.Tell("rect " + aDoc + " 1 " + std::to_string(left) + " " +
                           std::to_string(top) + " " + std::to_string(left + 30) + " " +
                           std::to_string(top + 30) + " 0x0000FF");
    }
    std::vector<std::string> ids;
    for (int i = 0; i < aCount; ++i) ids.push_back(Word(aPeer.process.Await("drawn "), 1));
    return ids;
}

TEST(DsAnnotations, EveryStrokeOfAFullPageReachesEveryParticipantUnderAnIdOfItsOwn) {
    TestSDServer sd;
    TestConfServer conf;
    const TransportAddress store = sd.Address();
    conf.Controller().AnswerSDGroupPing(0, TestSDServer::SERVER_NUMBER, {store}, store);

    Peer a(conf, 461, "host"), b(conf, 462, "attendee"), c(conf, 463, "attendee");
    for (Peer* peer : {&a, &b, &c}) ASSERT_EQ("ready", peer->process.Await("ready"));

    a.process.Tell("board");
    const std::string doc = Word(a.process.Await("made "), 1);
    ASSERT_FALSE(doc.empty());
    // Each shows the page, so that what is drawn on it is handed up as it arrives.
    a.process.Tell("switch " + doc + " 1");
    for (Peer* other : {&b, &c}) {
        ASSERT_EQ("newpage " + doc + " 1", other->process.Await("newpage " + doc + " 1"));
        other->process.Tell("switch " + doc + " 1");
    }
    for (Peer* peer : {&a, &b, &c}) ASSERT_EQ("done switch", peer->process.Await("done switch"));

    const std::vector<std::string> byA = Draw(a, doc, 300, 10);
    const std::vector<std::string> byB = Draw(b, doc, 40, 2000);
    std::set<std::string> all(byA.begin(), byA.end());
    all.insert(byB.begin(), byB.end());
    EXPECT_EQ(340u, all.size()) << "an id was given twice";

    struct Expect {
        Peer* peer;
        std::set<std::string> ids;
    } expects[] = {{&a, std::set<std::string>(byB.begin(), byB.end())},
                   {&b, std::set<std::string>(byA.begin(), byA.end())},
                   {&c, all}};
    for (Expect& expect : expects) {
        std::set<std::string> held;
        for (size_t i = 0; i < expect.ids.size(); ++i) {
            const std::string line = expect.peer->process.Await("ant " + doc + " 1 ");
            ASSERT_FALSE(line.empty()) << held.size() << " of " << expect.ids.size() << " came";
            EXPECT_TRUE(held.insert(Word(line, 3)).second) << "handed up twice: " << line;
        }
        EXPECT_EQ(expect.ids, held);
    }
    for (Peer* peer : {&a, &b, &c}) {
        peer->process.CloseInput();
        EXPECT_EQ(0, peer->process.Wait(std::chrono::milliseconds(30000)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    TestHome home;
    if (home.Path().empty()) return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Chat as two users feel it: each participant a process of its own that drives the library
// through its exported functions, both joined through the test conference server on
// 127.0.0.1, streaming numbered messages to each other at once. Every message must arrive
// once and in order, over a reliable TCP or a reliable UDP command connection, also when the
// command link breaks under the stream and the connection resumes on a new one, however the
// path to the server cuts and gathers the byte stream, and over lossy datagram paths; and a
// leave while answered messages are in flight ends cleanly, as does one while more threads of
// the program still send, and as does a program's end without a proper teardown.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/CuttingTcpRelay.h"
#include "support/LossyUdpRelay.h"
#include "support/PeerProgram.h"
#include "support/TestConfServer.h"
#include "support/TestHome.h"
#include "support/TestProviderController.h"

namespace {

const std::chrono::seconds kPatience(90);

struct ChatPair {
    ChatPair(TestConfServer& aServer, const std::string& aMeeting, unsigned long aCount,
             long aPaceUsec, const std::vector<std::string>& aMore = {},
             const std::vector<std::string>& aFirstOnly = {}) {
        for (unsigned user : {41u, 42u}) {
            std::vector<std::string> arguments = {
                "--controller", aServer.ControllerAddress().c_str(),
                "--meeting",    aMeeting,
                "--user",       std::to_string(user),
                "--count",      std::to_string(aCount),
                "--pace-us",    std::to_string(aPaceUsec)};
            arguments.insert(arguments.end(), aMore.begin(), aMore.end());
            if (user == 41u)
                arguments.insert(arguments.end(), aFirstOnly.begin(), aFirstOnly.end());
            peers.emplace_back(new PeerProgram("chat_peer", arguments));
        }
    }
    // Both say the line (its start), in their order.
    bool BothSay(const std::string& aLine) {
        for (auto& peer : peers)
            if (peer->LineStartingWith(aLine, kPatience).empty()) return false;
        return true;
    }
    std::vector<std::string> Results() {
        std::vector<std::string> results;
        for (auto& peer : peers) results.push_back(peer->LineStartingWith("result", kPatience));
        return results;
    }
    std::vector<int> Exits() {
        std::vector<int> exits;
        for (auto& peer : peers) exits.push_back(peer->Wait(kPatience));
        return exits;
    }
    std::vector<std::unique_ptr<PeerProgram>> peers;
};

const std::string kWhole = "result received=1000 duplicates=0 gaps=0 extra=0 echoes=0";

// The server's reliable UDP listener, which takes command connections as well; none (port 0)
// when it did not open.
TransportAddress ReliableUdpListener(const TestConfServer& aServer) {
    for (const TransportAddress& address : aServer.DataListeners())
        if (address.m_nType == NET_PROTOCOL_RUDP) return address;
    return TransportAddress();
}

// Makes a controller name aCommand as the conference's server.
void NameCommandAddress(TestController& aController, const TransportAddress& aCommand) {
    aController.AnswerConfPing(0, TestConfServer::Options().serverNumber, {aCommand}, aCommand);
}

// Over the command connection the server names: reliable TCP, or reliable UDP, which a server
// may name as well and which the library then sends on from the conference's own thread.
TEST(ChatPath, AThousandMessagesBothWaysArriveOnceAndInOrder) {
    for (Net_Protocol_Type command : {NET_PROTOCOL_TCP, NET_PROTOCOL_RUDP}) {
        SCOPED_TRACE(command == NET_PROTOCOL_TCP ? "tcp" : "rudp");
        TestConfServer server;
        ASSERT_TRUE(server.IsListening());
        if (command == NET_PROTOCOL_RUDP) {
            const TransportAddress listener = ReliableUdpListener(server);
            ASSERT_NE(0, listener.m_wPort);
            NameCommandAddress(server.Controller(), listener);
        }
        ChatPair pair(server, "chat-thousand", 1000, 0);
        ASSERT_TRUE(pair.BothSay("joined"));
        ASSERT_TRUE(pair.BothSay("streaming"));
        EXPECT_EQ((std::vector<std::string>{kWhole, kWhole}), pair.Results());
        EXPECT_EQ((std::vector<int>{0, 0}), pair.Exits());
    }
}

// Two cuts while both streams run; the relay carries the resumed links on.
TEST(ChatPath, MessagesBothWaysSurviveLinkCutsWithoutLossDuplicateOrReorder) {
    TestConfServer::Options options;
    options.relay = true;
    TestConfServer server(options);
    ASSERT_TRUE(server.IsListening());
    ASSERT_NE(nullptr, server.Relay());
    ChatPair pair(server, "chat-cuts", 1000, 200);
    ASSERT_TRUE(pair.BothSay("joined"));
    ASSERT_TRUE(pair.BothSay("streaming"));
    for (const char* progress : {"got 200", "got 600"}) {
        ASSERT_FALSE(pair.peers[0]->LineStartingWith(progress, kPatience).empty()) << progress;
        ASSERT_TRUE(server.Relay()->Cut()) << progress;
    }
    EXPECT_EQ((std::vector<std::string>{kWhole, kWhole}), pair.Results());
    EXPECT_EQ((std::vector<int>{0, 0}), pair.Exits());
}

// The command link's bytes reach each participant, and the server, in pieces that follow no
// PDU's bounds: headers split, several PDUs in one piece, a piece held back for what follows,
// as a server that writes differently, or a path that segments differently, hands them on.
// Cuts come too, inside a PDU, in one of the kinds. Each run draws other pieces.
TEST(ChatPath, MessagesArriveOnceAndInOrderHoweverTheStreamIsCutIntoPieces) {
    struct Kind {
        const char* name;
        unsigned largestPiece;
        unsigned long count;
        bool cuts;
    };
    const Kind kinds[] = {
        {"headers-split", 7, 300, false},
        {"pieces-and-gathering", 3000, 1000, false},
        {"pieces-and-cuts", 600, 1000, true},
    };
    static unsigned run = 0;
    ++run;
    for (const Kind& kind : kinds) {
        const unsigned seed = run * 7919u + static_cast<unsigned>(&kind - kinds);
        SCOPED_TRACE(std::string(kind.name) + " seed=" + std::to_string(seed));
        TestConfServer::Options options;
        options.relay = true;
        TestConfServer server(options);
        ASSERT_TRUE(server.IsListening());
        ASSERT_NE(nullptr, server.Relay());
        server.Relay()->SetReshaping(kind.largestPiece, seed);
        ChatPair pair(server, std::string("chat-") + kind.name, kind.count, 200, {"--reply", "1"});
        ASSERT_TRUE(pair.BothSay("joined"));
        ASSERT_TRUE(pair.BothSay("streaming"));
        if (kind.cuts) {
            for (const char* progress : {"got 200", "got 600"}) {
                ASSERT_FALSE(pair.peers[1]->LineStartingWith(progress, kPatience).empty())
                    << progress;
                ASSERT_TRUE(server.Relay()->Cut()) << progress;
            }
        }
        const std::string whole = "result received=" + std::to_string(kind.count) +
                                  " duplicates=0 gaps=0 extra=0 echoes=0";
        EXPECT_EQ((std::vector<std::string>{whole, whole}), pair.Results());
        EXPECT_EQ((std::vector<int>{0, 0}), pair.Exits());
        EXPECT_GT(server.Relay()->ShortPieces(), 100u);
    }
}

// The reliable UDP command connection over paths that lose, repeat, reorder and delay
// datagrams, each participant on a path of its own: every message still arrives once and in
// order. Each run draws other faults.
TEST(ChatPath, OverLossyReliableUdpCommandPathsMessagesArriveOnceAndInOrder) {
    TestConfServer server;
    ASSERT_TRUE(server.IsListening());
    const TransportAddress listener = ReliableUdpListener(server);
    ASSERT_NE(0, listener.m_wPort);
    static unsigned run = 0;
    ++run;
    LossyUdpRelay::Faults faults;
    faults.loss = 0.05;
    faults.duplicate = 0.02;
    faults.delayMaxMs = 4;
    std::vector<std::unique_ptr<LossyUdpRelay>> paths;
    std::vector<TransportAddress> ends;
    for (unsigned i = 0; i < 2; ++i) {
        paths.emplace_back(new LossyUdpRelay(listener.m_wPort, run * 2 + i));
        ASSERT_TRUE(paths.back()->Start());
        paths.back()->SetFaults(faults);
        ends.emplace_back(listener.m_strHost, paths.back()->ClientSidePort(), NET_PROTOCOL_RUDP);
    }
    // The first participant asks a controller of its own, which names the other path.
    TestProviderController second;
    NameCommandAddress(second, ends[0]);
    NameCommandAddress(server.Controller(), ends[1]);
    ChatPair pair(server, "chat-lossy", 1000, 200, {"--reply", "1"},
                  {"--controller", second.Address().c_str()});
    ASSERT_TRUE(pair.BothSay("joined"));
    EXPECT_EQ((std::vector<std::string>{kWhole, kWhole}), pair.Results());
    EXPECT_EQ((std::vector<int>{0, 0}), pair.Exits());
    for (auto& path : paths) EXPECT_GT(path->GetDropped(), 0u);
}

// Each answers every message of the other from the library's own callback, and leaves as soon
// as its own stream is sent, while the other's messages and answers are still on their way:
// both leave and end cleanly.
TEST(ChatPath, LeavingWhileAnsweredMessagesAreInFlightEndsCleanly) {
    TestConfServer server;
    ASSERT_TRUE(server.IsListening());
    ChatPair pair(server, "chat-leave", 1000, 0, {"--reply", "1", "--leave-early", "1"});
    ASSERT_TRUE(pair.BothSay("joined"));
    ASSERT_TRUE(pair.BothSay("left"));
    EXPECT_EQ((std::vector<int>{0, 0}), pair.Exits());
}

// What a client program may do that the library must bear: more threads of the program send
// while the stream runs and go on through the leave, and each numbered message goes straight
// back from the library's own callback with the very text it handed in, as the other kind of
// message. Both join through the site or directly, stream to everyone or to the other alone.
TEST(ChatPath, OtherThreadsSendingAndEchoesFromTheCallbackLoseNothing) {
    const std::vector<std::vector<std::string>> kinds = {
        {"--site", "1", "--senders", "2", "--echo", "1"},
        {"--private", "1", "--senders", "1", "--echo", "1", "--reply", "1"},
    };
    for (const std::vector<std::string>& kind : kinds) {
        const std::string name = kind[0].substr(2);
        SCOPED_TRACE(name);
        TestConfServer server;
        ASSERT_TRUE(server.IsListening());
        ChatPair pair(server, "chat-threads-" + name, 300, 0, kind);
        ASSERT_TRUE(pair.BothSay("joined"));
        for (const std::string& result : pair.Results()) {
            const std::string whole = "result received=300 duplicates=0 gaps=0 extra=";
            ASSERT_EQ(0u, result.rfind(whole, 0)) << result;
            // Ten unnumbered messages of each other thread at least come before the done.
            EXPECT_GE(std::stoul(result.substr(whole.size())), 10ul) << result;
            EXPECT_NE(std::string::npos, result.find(" echoes=300")) << result;
        }
        EXPECT_EQ((std::vector<int>{0, 0}), pair.Exits());
    }
}

// A program that ends carelessly while the other's stream, answers and echoes still come in
// and every sink is still set: it ends the process without releasing the library while its
// leave is still in progress, from inside the library's callback, or from another thread of
// its own while it waits for the library; or it releases the library in the conference while
// callbacks use the chat. The library's exit and its release end their own work first: both
// programs end with 0 and no sanitizer report.
TEST(ChatPath, EndingWithoutAProperTeardownWhileMessagesAreInFlightEndsCleanly) {
    for (const char* teardown :
         {"exit-in-leave", "release-with-sinks", "exit-in-callback", "exit-on-thread"}) {
        SCOPED_TRACE(teardown);
        TestConfServer server;
        ASSERT_TRUE(server.IsListening());
        // The careless one sends a short stream; the other's long one still runs at its end.
        ChatPair pair(server, std::string("chat-") + teardown, 3000, 50,
                      {"--reply", "1", "--echo", "1", "--leave-early", "1"},
                      {"--count", "200", "--teardown", teardown});
        ASSERT_TRUE(pair.BothSay("joined"));
        ASSERT_TRUE(pair.BothSay("left"));
        EXPECT_EQ((std::vector<int>{0, 0}), pair.Exits());
    }
}

}  // namespace

int main(int argc, char** argv) {
    TestHome home;
    if (home.Path().empty()) return 1;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

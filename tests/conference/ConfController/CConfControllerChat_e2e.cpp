// Two participants, each with its own component controller and components, join one
// conference of the test conference server on 127.0.0.1 from join-parameter text and chat.
// Both run on one task thread, the library's main thread, through the conferences' default
// connection provider; the test's clock drives every timer.
#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <functional>
#include <memory>
#include <string>

#include "support/ControllerParticipant.h"
#include "support/FakeClock.h"
#include "support/NetworkTestUtil.h"
#include "support/TestConfServer.h"
#include "support/TestHome.h"
#include "support/ThreadTestUtil.h"

namespace {

FakeClock* g_clock = nullptr;
threadtest::TaskThread* g_mainThread = nullptr;

// The command connection flushes every 0.2 s of the test's clock: a wait moves it on in such
// steps.
bool WaitUntil(const std::function<bool()>& aDone, long aMaxSeconds = 30) {
    for (long step = 0; step < aMaxSeconds * 5; ++step) {
        if (threadtest::WaitUntil(aDone, std::chrono::milliseconds(20))) return true;
        g_clock->Advance(CRtTimeValue(0, 200000));
        nettest::OnNetwork([] {});
        g_mainThread->Run([] {});
    }
    return aDone();
}

std::string Utf16(const std::u16string& aText) {
    return std::string(reinterpret_cast<const char*>(aText.data()), aText.size() * 2);
}

class ChatThroughServer : public ::testing::Test {
protected:
    ChatThroughServer() : server(new TestConfServer), a(*g_mainThread), b(*g_mainThread) {
        g_clock = &clock;
    }
    ~ChatThroughServer() override {
        a.Exit();
        b.Exit();
        server.reset();
        for (int turn = 0; turn < 3; ++turn) {
            clock.Advance(CRtTimeValue(60, 0));
            nettest::OnNetwork([] {});
            g_mainThread->Run([] {});
        }
        g_clock = nullptr;
    }

    void JoinBoth(const std::string& aExtra = "") {
        ASSERT_EQ(0, a.Join(server->ControllerAddress(), "e2e-chat", 801, aExtra));
        ASSERT_TRUE(WaitUntil([&] { return a.Joined(); }));
        ASSERT_EQ(0, b.Join(server->ControllerAddress(), "e2e-chat", 802, aExtra));
        ASSERT_TRUE(WaitUntil([&] { return b.Joined(); }));
    }
    // Whether a session data PDU the server took from the participant holds the bytes.
    bool Relayed(unsigned int aNode, const std::string& aBytes) {
        for (const TestConfServer::Entry& entry : server->Entries(CBrenSID(aNode))) {
            if (entry.direction == TestConfServerLog::RECEIVED && entry.type == 209 &&
                entry.bytes.find(aBytes) != std::string::npos)
                return true;
        }
        return false;
    }
    size_t RelayedCount(unsigned int aNode) {
        return server->Count(CBrenSID(aNode), TestConfServerLog::RECEIVED, 209);
    }
    // A sends to everybody until B has it: the channel may be announced after the join.
    void SendToAllUntilReceived(const std::string& aText) {
        ASSERT_TRUE(WaitUntil([&] {
            if (b.MessageCount() > 0) return true;
            a.Send(0, aText, true);
            return false;
        }));
    }

    FakeClock clock;
    std::unique_ptr<TestConfServer> server;
    ControllerParticipant a, b;
};

TEST_F(ChatThroughServer, MessagesToEverybodyAndToOneArriveWithTheirFlagAndCutAtTheMarker) {
    JoinBoth();
    const unsigned int aNode = a.Self() & ~0xFFu, bNode = b.Self() & ~0xFFu;
    ASSERT_NE(0u, aNode);
    ASSERT_NE(aNode, bNode);

    const std::string hello = Utf16(u"hello \u4E16\u754C");
    SendToAllUntilReceived(hello);
    EXPECT_TRUE(Relayed(a.Self(), hello));
    std::vector<ControllerParticipant::Received> atB = b.Messages();
    EXPECT_EQ(aNode, atB[0].node);
    EXPECT_EQ(hello, atB[0].text);
    EXPECT_TRUE(atB[0].toAll);

    ASSERT_EQ(0, b.Send(aNode, Utf16(u"just you~%){;<hidden"), false));
    ASSERT_TRUE(WaitUntil([&] { return a.MessageCount() == 1; }));
    std::vector<ControllerParticipant::Received> atA = a.Messages();
    EXPECT_EQ(bNode, atA[0].node);
    EXPECT_EQ(Utf16(u"just you"), atA[0].text);
    EXPECT_FALSE(atA[0].toAll);
    // The name the conference knows B by, not the one B's message claims.
    EXPECT_EQ(Utf16(u"U802"), atA[0].sender);
    EXPECT_NE(b.Sender(), atA[0].sender);
}

TEST_F(ChatThroughServer, WithSecurityTheRelayedPayloadIsNotThePlainTextAndBothReadIt) {
    JoinBoth(ControllerParticipant::P("SecurityFlag", "1") +
             ControllerParticipant::P("KeyWord", "k-e2e"));
    const std::string hello = Utf16(u"secret hello");
    SendToAllUntilReceived(hello);
    EXPECT_EQ(hello, b.Messages()[0].text);
    EXPECT_LT(0u, RelayedCount(a.Self()));
    EXPECT_FALSE(Relayed(a.Self(), hello));

    const std::string reply = Utf16(u"secret reply");
    ASSERT_EQ(0, b.Send(a.Self() & ~0xFFu, reply, false));
    ASSERT_TRUE(WaitUntil([&] { return a.MessageCount() == 1; }));
    EXPECT_EQ(reply, a.Messages()[0].text);
    EXPECT_FALSE(Relayed(b.Self(), reply));
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    // The cipher library loads its settings once, keeping error state on the loading thread;
    // on this thread it is released at exit with the library.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    // The conferences' default connection provider is a process singleton that lives on this
    // thread; the exit sequence releases singletons while the threads still run and then ends
    // the threads itself, so the thread is left to it.
    g_mainThread = new threadtest::TaskThread;
    return RUN_ALL_TESTS();
}

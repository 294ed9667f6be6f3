// Two participants, each with its own component controller and components, join one
// conference of the test conference server on 127.0.0.1 from join-parameter text and chat.
// Both run on one task thread, the library's main thread, through the conferences' default
// connection provider; the test's clock drives every timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/connmgr/CRtIMConnProvider.h"
#include "conference/Chat/IChatComponent.h"
#include "conference/ConfClient/IConfClientComponent.h"
#include "conference/ConfController/IConfControllerComponent.h"
#include "support/FakeClock.h"
#include "support/NetworkTestUtil.h"
#include "support/TestConfServer.h"
#include "support/TestHome.h"
#include "support/ThreadTestUtil.h"

namespace {

FakeClock* g_clock = nullptr;
threadtest::TaskThread* g_mainThread = nullptr;

void OnMain(std::function<void()> aFn) { ASSERT_EQ(0, g_mainThread->Run(std::move(aFn))); }

// The command connection flushes every 0.2 s of the test's clock: a wait moves it on in such
// steps.
bool WaitUntil(const std::function<bool()>& aDone, long aMaxSeconds = 30) {
    for (long step = 0; step < aMaxSeconds * 5; ++step) {
        if (threadtest::WaitUntil(aDone, std::chrono::milliseconds(20))) return true;
        g_clock->Advance(CRtTimeValue(0, 200000));
        nettest::OnNetwork([] {});
        OnMain([] {});
    }
    return aDone();
}

std::string Utf16(const std::u16string& aText) {
    return std::string(reinterpret_cast<const char*>(aText.data()), aText.size() * 2);
}

struct Received {
    unsigned int node;
    std::string sender, text;
    bool toAll;
};

// Filled on the main thread, read there too.
struct ChatSink : IChatSink {
    void OnReceiveData(unsigned int aNode, const char* aSender, int aSenderLength,
                       const char* aMessage, int aMessageLength, bool aToAll) override {
        received.push_back({aNode, std::string(aSender, aSenderLength),
                            std::string(aMessage, aMessageLength), aToAll});
    }
    void OnReceivePermission(int) override {}
    std::vector<Received> received;
};

struct JoinSink : IConfClientSink {
    void OnCallAtt(bool, int, unsigned long) override {}
    void OnCallingResponseAtt(int) override {}
    void OnJoinConference(int aResult) override { joins.push_back(aResult); }
    void OnLeaveConference(int) override {}
    void OnReconnectServer(int) override {}
    void OnRosterInfoUpdate(UpdateRosterInfoType, unsigned long, const char*, int,
                            unsigned long) override {}
    void OnUpdateUserPriviledge(USER_PRIVILEDGE_TYPE, bool) override {}
    void OnBeginRecordFailed(bool) override {}
    void OnRecordNotify(bool) override {}
    void OnInvitePhoneConfirm(const char*, int, bool) override {}
    void OnUserRoleUpdate(unsigned long, unsigned long) override {}
    std::vector<int> joins;
};

class Participant {
public:
    Participant() {
        OnMain([&] {
            IConfControllerComponent::CreateInstance(&controller);
            controller->ConfInit(nullptr, 0);
            set = *controller->GetComponentSet();
            set.m_pConfClient->SetSink(&joinSink);
            set.m_pChat->SetSink(&chatSink);
        });
    }
    ~Participant() { Exit(); }
    void Exit() {
        if (!controller) return;
        OnMain([&] {
            controller->ConfExit(nullptr, 0);
            IConfControllerComponent::DestoryInstance(&controller);
        });
        for (int i = 0; i < 2; ++i) {
            nettest::OnNetwork([] {});
            OnMain([] {});
        }
    }

    int Join(const CRtString& aController, unsigned aUser, const std::string& aExtra = "") {
        std::string xml = "<reply><message><confId>91</confId><ps>" + P("MeetingNo", "e2e-chat") +
                          P("SiteID", "1") + P("UserID", std::to_string(aUser)) +
                          P("UserRole", "attendee") + P("UserInfoName", "U" + std::to_string(aUser)) +
                          P("ControllerList", aController) + aExtra + "</ps></message></reply>";
        int result = -1;
        OnMain([&] { result = set.m_pConfClient->JoinConference(xml.c_str(), int(xml.size())); });
        return result;
    }
    bool Joined() {
        return WaitUntil([&] {
            bool joined = false;
            OnMain([&] { joined = !joinSink.joins.empty() && joinSink.joins.back() == 0; });
            return joined;
        });
    }
    unsigned int Self() {
        unsigned int id = 0;
        OnMain([&] { set.m_pConfClient->GetSelfID(&id); });
        return id;
    }
    int Send(unsigned int aTo, const std::string& aText, bool aToAll) {
        int result = -1;
        OnMain([&] {
            result = set.m_pChat->SendData(aTo, sender.data(), int(sender.size()), aText.data(),
                                           int(aText.size()), aToAll);
        });
        return result;
    }
    std::vector<Received> Messages() {
        std::vector<Received> copy;
        OnMain([&] { copy = chatSink.received; });
        return copy;
    }
    bool Got(size_t aCount) {
        return WaitUntil([&] { return Messages().size() >= aCount; });
    }

    static std::string P(const std::string& aName, const std::string& aValue) {
        return "<p><n>" + aName + "</n><v>" + aValue + "</v></p>";
    }

    IConfControllerComponent* controller = nullptr;
    tagComponentSet set;
    JoinSink joinSink;
    ChatSink chatSink;
    std::string sender = Utf16(u"Sender");
};

class ChatThroughServer : public ::testing::Test {
protected:
    ChatThroughServer() : server(new TestConfServer) { g_clock = &clock; }
    ~ChatThroughServer() override {
        server.reset();
        for (int turn = 0; turn < 3; ++turn) {
            clock.Advance(CRtTimeValue(60, 0));
            nettest::OnNetwork([] {});
            OnMain([] {});
        }
        g_clock = nullptr;
    }

    void JoinBoth(const std::string& aExtra = "") {
        ASSERT_EQ(0, a.Join(server->ControllerAddress(), 801, aExtra));
        ASSERT_TRUE(a.Joined());
        ASSERT_EQ(0, b.Join(server->ControllerAddress(), 802, aExtra));
        ASSERT_TRUE(b.Joined());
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
            if (!b.Messages().empty()) return true;
            a.Send(0, aText, true);
            return false;
        }));
    }

    FakeClock clock;
    std::unique_ptr<TestConfServer> server;
    Participant a, b;
};

TEST_F(ChatThroughServer, MessagesToEverybodyAndToOneArriveWithTheirFlagAndCutAtTheMarker) {
    JoinBoth();
    const unsigned int aNode = a.Self() & ~0xFFu, bNode = b.Self() & ~0xFFu;
    ASSERT_NE(0u, aNode);
    ASSERT_NE(aNode, bNode);

    const std::string hello = Utf16(u"hello \u4E16\u754C");
    SendToAllUntilReceived(hello);
    EXPECT_TRUE(Relayed(a.Self(), hello));
    std::vector<Received> atB = b.Messages();
    EXPECT_EQ(aNode, atB[0].node);
    EXPECT_EQ(hello, atB[0].text);
    EXPECT_TRUE(atB[0].toAll);

    ASSERT_EQ(0, b.Send(aNode, Utf16(u"just you~%){;<hidden"), false));
    ASSERT_TRUE(a.Got(1));
    std::vector<Received> atA = a.Messages();
    EXPECT_EQ(bNode, atA.back().node);
    EXPECT_EQ(Utf16(u"just you"), atA.back().text);
    EXPECT_FALSE(atA.back().toAll);
    // The name the conference knows B by, not the one B's message claims.
    EXPECT_EQ(Utf16(u"U802"), atA.back().sender);
    a.Exit();
    b.Exit();
}

TEST_F(ChatThroughServer, WithSecurityTheRelayedPayloadIsNotThePlainTextAndBothReadIt) {
    const std::string keyed = Participant::P("SecurityFlag", "1") + Participant::P("KeyWord", "k-e2e");
    JoinBoth(keyed);
    const std::string hello = Utf16(u"secret hello");
    SendToAllUntilReceived(hello);
    EXPECT_EQ(hello, b.Messages()[0].text);
    EXPECT_LT(0u, RelayedCount(a.Self()));
    EXPECT_FALSE(Relayed(a.Self(), hello));

    const std::string reply = Utf16(u"secret reply");
    ASSERT_EQ(0, b.Send(a.Self() & ~0xFFu, reply, false));
    ASSERT_TRUE(a.Got(1));
    EXPECT_EQ(reply, a.Messages().back().text);
    EXPECT_FALSE(Relayed(b.Self(), reply));
    a.Exit();
    b.Exit();
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    // The conferences' default connection provider is a process singleton that lives on this
    // thread; the exit sequence releases singletons while the threads still run and then ends
    // the threads itself, so the thread is left to it.
    g_mainThread = new threadtest::TaskThread;
    return RUN_ALL_TESTS();
}

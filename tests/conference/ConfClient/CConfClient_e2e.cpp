// Conference clients that join through the test conference server and its controller on
// 127.0.0.1 from join-parameter text, each on a task thread of its own as on the library's
// main thread, with real connections and the test's clock behind every timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Common/apppdu/CBrenConfMsg.h"
#include "Common/connmgr/CRtIMConnProvider.h"
#include "support/ConfClientDoubles.h"
#include "support/FakeClock.h"
#include "support/NetworkTestUtil.h"
#include "support/TestConfServer.h"
#include "support/TestHome.h"
#include "support/ThreadTestUtil.h"

namespace {

using confclienttest::Hex;
using confclienttest::Lines;

// Set by the fixture's constructor and cleared in its destructor. WaitUntil dereferences it
// unchecked, so waits belong inside a ConfClientE2E test.
FakeClock* g_clock = nullptr;
// Holds pointers to threads owned by live Participants: the constructor adds one and the
// destructor takes it out. WaitUntil gives each of them a turn after every clock step.
std::vector<threadtest::TaskThread*> g_clientThreads;

// The command connection flushes what it sends every 0.2 s of the test's clock: a wait moves
// the clock on in such steps, a long one a second at a time.
bool WaitUntil(const std::function<bool()>& aDone, long aMaxSeconds = 30) {
    // With the default 30 s this gives 150 steps of 0.2 s; a limit of 310 s gives 310 steps of 1
    // s. The limit is test-clock time, while each step also polls for up to 20 ms of real time.
    const long stepUsec = aMaxSeconds > 60 ? 1000000 : 200000;
    for (long step = 0; step < aMaxSeconds * 1000000 / stepUsec; ++step) {
        if (threadtest::WaitUntil(aDone, std::chrono::milliseconds(20))) return true;
        g_clock->Advance(CRtTimeValue(0, static_cast<int>(stepUsec)));
        // The network thread gets its turn before the clients, so what a fired timer or an
        // arriving packet hands on to a client can be handled within the same step.
        nettest::OnNetwork([] {});
        for (threadtest::TaskThread* thread : g_clientThreads) thread->Run([] {});
    }
    // The last step moved the clock after its check, so the condition is looked at once more.
    return aDone();
}

class Participant {
public:
    // Provider and client are built on the participant's own thread, where all later calls to them
    // run too. The client keeps working with the raw provider pointer, so the provider has to
    // outlive it.
    Participant() {
        g_clientThreads.push_back(&thread);
        Run([&] {
            provider.reset(new CRtIMConnProvider);
            client.reset(new confclienttest::ProviderConfClient(provider.get()));
            client->SetSink(&sink);
            client->SetConfdata(&roster);
        });
    }
    // Teardown order matters. The client goes first, on its own thread, while the sink, the roster
    // and the provider still exist. The alternating empty turns then let work already queued
    // between the network and client threads run out before the provider is destroyed.
    ~Participant() {
        // The constructor put the pointer in, so the search finds it. Left in the list, it would
        // make the next WaitUntil run a task on a destroyed thread.
        g_clientThreads.erase(std::find(g_clientThreads.begin(), g_clientThreads.end(), &thread));
        Run([&] { client.reset(); });
        for (int i = 0; i < 2; ++i) {
            nettest::OnNetwork([] {});
            Run([] {});
        }
        Run([&] { provider.reset(); });
        nettest::OnNetwork([] {});
    }
    // Callers pass lambdas that capture locals by reference and read the results on the next line,
    // which relies on the task having finished when this returns. A failed ASSERT leaves just this
    // function, so the caller carries on with its initial values.
    void Run(std::function<void()> aFn) { ASSERT_EQ(0, thread.Run(std::move(aFn))); }

    // Returns what JoinConference itself answers, or -1 if the task did not run. The outcome of
    // the join comes later, as an OnJoinConference entry in the sink. A role other than "host"
    // sends an empty HostKey.
    int Join(const CRtString& aController, unsigned aUser, const char* aRole) {
        std::string xml =
            "<reply><message><confId>77</confId><ps>" + P("MeetingNo", "e2e-client") +
            P("SiteID", "1") + P("UserID", std::to_string(aUser)) + P("UserRole", aRole) +
            P("UserInfoName", "U" + std::to_string(aUser)) + P("ControllerList", aController) +
            P("HostKey", std::string(aRole) == "host" ? "hk-1" : "") + "</ps></message></reply>";
        int result = -1;
        Run([&] { result = client->JoinConference(xml.c_str(), static_cast<int>(xml.size())); });
        return result;
    }
    // The sink is filled on the client's thread, so the copy is taken there and the test thread
    // can search it without a race.
    Lines Calls() {
        Lines copy;
        Run([&] { copy = sink.calls; });
        return copy;
    }
    bool Has(const std::string& aCall) {
        Lines calls = Calls();
        return std::find(calls.begin(), calls.end(), aCall) != calls.end();
    }
    // Compares whole entries against everything recorded so far, so a call made before the wait
    // began also counts.
    bool Saw(const std::string& aCall, long aSeconds = 30) {
        return WaitUntil([&] { return Has(aCall); }, aSeconds);
    }
    CBrenSID Self() {
        unsigned id = 0;
        Run([&] { client->GetSelfID(&id); });
        return CBrenSID(id);
    }

    static std::string P(const std::string& aName, const std::string& aValue) {
        return "<p><n>" + aName + "</n><v>" + aValue + "</v></p>";
    }

    threadtest::TaskThread thread;
    std::unique_ptr<CRtIMConnProvider> provider;  // the client thread's
    std::unique_ptr<confclienttest::ProviderConfClient> client;
    confclienttest::RecordingSink sink;
    confclienttest::FakeConfData roster;
};

class ConfClientE2E : public ::testing::Test {
protected:
    // The members are declared in the order clock, holder, reference: the fake clock exists before
    // the server starts, and the holder is filled before the reference is bound to it.
    ConfClientE2E() : serverHolder(new TestConfServer), server(*serverHolder) { g_clock = &clock; }
    // Participants are locals of the test body and are gone by now. The server is destroyed while
    // the clock still lives, because the turns below need it; the server reference dangles from
    // here on.
    ~ConfClientE2E() override {
        serverHolder.reset();
        // The network thread's deferred deletions of the server's connections, some on
        // timers, run while the framework's singletons they use still exist.
        for (int turn = 0; turn < 3; ++turn) {
            clock.Advance(CRtTimeValue(60, 0));
            nettest::OnNetwork([] {});
        }
        g_clock = nullptr;
    }

    FakeClock clock;
    std::unique_ptr<TestConfServer> serverHolder;
    TestConfServer& server;
};

TEST_F(ConfClientE2E, FirstJoinerJoinsCreatesTheSessionsAndPublishesItsResources) {
    ASSERT_TRUE(server.IsListening());
    Participant a;
    ASSERT_EQ(0, a.Join(server.ControllerAddress(), 101, "host"));
    ASSERT_TRUE(a.Saw("OnJoinConference 0"));
    CBrenSID node = a.Self();
    EXPECT_TRUE(WaitUntil([&] { return server.Sessions("e2e-client").size() == 9; }));
    // Read once, with no wait: by the time nine sessions are listed, nine messages of type 120
    // must have come from this node.
    EXPECT_EQ(9u, server.Count(node, TestConfServerLog::RECEIVED, 120));
    // Resources 8, 9 and the host key, one request each.
    EXPECT_TRUE(WaitUntil([&] { return server.Count(node, TestConfServerLog::RECEIVED, 108) == 3; }));
}

TEST_F(ConfClientE2E, SecondParticipantRoleChangeAndRollCall) {
    Participant a, b;
    ASSERT_EQ(0, a.Join(server.ControllerAddress(), 201, "host"));
    ASSERT_TRUE(a.Saw("OnJoinConference 0"));
    ASSERT_EQ(0, b.Join(server.ControllerAddress(), 202, "attendee"));
    ASSERT_TRUE(b.Saw("OnJoinConference 0"));
    CBrenSID hostId = a.Self(), attendeeId = b.Self();

    // An attendee joined by parameters: device kind 0x200, role kind 0.
    EXPECT_TRUE(a.Saw("OnRosterInfoUpdate 0 " + Hex(attendeeId.GetBuffer()) + " name=8 kinds=0x200"))
        << ::testing::PrintToString(a.Calls());

    // 0x10000100 is the role word an attendee joins with; the second word adds the bit 0x40000000.
    // The attendee is then told of role 2, under its node id and not the full id the roster entry
    // above uses.
    a.Run([&] { a.client->SetUserRole(attendeeId.GetBuffer(), 0x10000100u, 0x50000100u); });
    EXPECT_TRUE(b.Saw("OnUserRoleUpdate " + Hex(attendeeId.GetNodeId().GetBuffer()) + " 2"))
        << ::testing::PrintToString(b.Calls());

    // The host calls the roll through its conference; the attendee answers.
    std::string call;
    {
        // The text is two ten-digit numbers, 0000000001 and 0000000060, which reach the attendee
        // as "OnCallAtt 1 60".
        unsigned char type = 10;
        CBrenConfMsg message(type, 0, "00000000010000000060");
        CRtMessageBlock block(message.GetLength());
        ASSERT_EQ(0, message.Encode(block));
        // The encoded bytes are copied into the string declared outside this scope, because the
        // block is destroyed at its end and SendData needs them afterwards.
        call = block.FlattenChained();
    }
    a.Run([&] {
        EXPECT_EQ(0, a.client->conference->SendData(attendeeId, DP_HIGH, 1,
                                                    static_cast<unsigned>(call.size()),
                                                    reinterpret_cast<unsigned char*>(&call[0])));
    });
    ASSERT_TRUE(b.Saw("OnCallAtt 1 60 " + Hex(hostId.GetBuffer())))
        << ::testing::PrintToString(b.Calls());
    // The response is addressed to the caller's id taken from the call, and the host sees it under
    // the attendee's id.
    b.Run([&] { b.client->CallRespose(true, 0, hostId.GetBuffer()); });
    EXPECT_TRUE(a.Saw("OnCallingResponseAtt " + Hex(attendeeId.GetBuffer())))
        << ::testing::PrintToString(a.Calls());
}

TEST_F(ConfClientE2E, SilentServerGivesAReconnectAndARejoin) {
    // Set before the join, so that the first message of type 101 already goes unanswered.
    server.SetBehaviour(101, TestConfServerScript::SILENCE);
    Participant a;
    ASSERT_EQ(0, a.Join(server.ControllerAddress(), 301, "attendee"));
    // The limit of 310 s puts WaitUntil on one-second steps. The two messages of type 101 counted
    // next are the first join and the rejoin.
    ASSERT_TRUE(a.Saw("OnReconnectServer 40205", 310)) << ::testing::PrintToString(a.Calls());
    EXPECT_TRUE(WaitUntil([&] { return server.Count(CBrenSID(), TestConfServerLog::RECEIVED, 101) == 2; }, 5));
    int counter = -1;
    a.Run([&] { counter = a.client->GetReconnectCount(); });
    EXPECT_EQ(2, counter);
}

TEST_F(ConfClientE2E, LostCommandConnectionEndsTheConference) {
    Participant a;
    ASSERT_EQ(0, a.Join(server.ControllerAddress(), 401, "attendee"));
    ASSERT_TRUE(a.Saw("OnJoinConference 0"));
    // Cuts the connection from the server's side. The client did not ask to leave, so its sink
    // gets 40100 where an ordinary leave gives 0.
    EXPECT_TRUE(server.DropCommand(a.Self()));
    EXPECT_TRUE(a.Saw("OnLeaveConference 40100")) << ::testing::PrintToString(a.Calls());
}

TEST_F(ConfClientE2E, LeaveEndsAfterTheServersLeaveResponse) {
    Participant a;
    ASSERT_EQ(0, a.Join(server.ControllerAddress(), 501, "attendee"));
    ASSERT_TRUE(a.Saw("OnJoinConference 0"));
    // Taken while still joined, since the server's log is searched by this id after the client has
    // left.
    CBrenSID node = a.Self();
    int result = -1;
    a.Run([&] { result = a.client->LeaveConference(0); });
    EXPECT_EQ(0, result);
    EXPECT_TRUE(a.Saw("OnLeaveConference 0")) << ::testing::PrintToString(a.Calls());
    EXPECT_EQ(1u, server.Count(node, TestConfServerLog::SENT, 104));
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Lives across the whole run, so the home it provides is in place for every test.
    TestHome home;
    return RUN_ALL_TESTS();
}

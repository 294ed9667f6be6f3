// Conferences joined through the test conference server and its controller on 127.0.0.1,
// each conference on a task thread of its own as on the library's main thread, its
// connections from a real connection provider, and the test's clock behind every timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "support/ConferenceE2E.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

namespace {

const CSessionKey kChat(RT_SESS_TYPE_CHAT, 1);
using namespace confe2e;

// The order of the two joins matters: the first to join is confirmed with flag 1 and the second
// with flag 0. The two clients then leave by different reasons, because the sink hears something
// different in each case.
TEST_F(ConferenceE2E, TwoClientsJoinSeeEachOtherAndLeave) {
    ASSERT_TRUE(server.IsListening());
    LogCapture log;
    Client a(101), b(102);
    ASSERT_EQ(a.Join(server.ControllerAddress()), 0);
    ASSERT_TRUE(a.Joined()) << log.Info();
    ASSERT_EQ(b.Join(server.ControllerAddress()), 0);
    ASSERT_TRUE(b.Joined());
    conftest::JoinConfirm ja = a.sink.Joins()[0], jb = b.sink.Joins()[0];
    EXPECT_EQ(ja.result, 0);
    EXPECT_EQ(ja.server, server.ServerID());
    EXPECT_EQ(ja.top, server.TopServerID());
    EXPECT_EQ(ja.flag, 1u);
    EXPECT_EQ(jb.result, 0);
    EXPECT_EQ(jb.flag, 0u);
    // One message of type 101 and one of type 106 from A's node mean that the join and the
    // enrolment were sent once, without a repeat.
    EXPECT_EQ(server.Count(a.Node(), TestConfServerLog::RECEIVED, 101), 1u);
    EXPECT_EQ(server.Count(a.Node(), TestConfServerLog::RECEIVED, 106), 1u);
    // Each has the other in its participant map.
    EXPECT_TRUE(WaitUntil([&] { return a.Participants() == 2 && b.Participants() == 2; }));
    // Either event satisfies the check, so it does not depend on whether A's roster call carried
    // one user or two.
    EXPECT_GE(a.sink.Count("Roster(1)") + a.sink.Count("Roster(2)"), 1u);

    a.Run([&] { EXPECT_EQ(a.conf->LeaveConference(40501, 0), 0); });
    EXPECT_TRUE(WaitUntil([&] { return a.sink.Count("LeaveConfirm") == 1; }));
    // The server's list is a state of its own, so it is waited for separately from the
    // confirmation that A's sink has heard.
    EXPECT_TRUE(WaitUntil([&] { return server.Enrolled("e2e-conf").size() == 1; }));
    // Reason 40505 ends differently from A's 40501: the conference is idle by the time the next
    // task runs on B's thread, and the sink gets no LeaveConfirm.
    b.Run([&] { b.conf->LeaveConference(40505, 0); });
    b.Run([&] { EXPECT_EQ(b.conf->GetConfStatus(), CONF_STATUS_IDLE); });
    EXPECT_EQ(b.sink.Count("LeaveConfirm"), 0u);
}

// A creates the session, both clients open and enrol in it, and A sends the same text twice to B's
// user id, before and after the cipher options are set. What B receives must be equal both times,
// while the server's log must show a difference.
TEST_F(ConferenceE2E, ChatSessionCarriesDataBetweenTwoClientsPlainAndCiphered) {
    Client a(201), b(202);
    ASSERT_EQ(a.Join(server.ControllerAddress()), 0);
    ASSERT_TRUE(a.Joined());
    ASSERT_EQ(b.Join(server.ControllerAddress()), 0);
    ASSERT_TRUE(b.Joined());
    a.Run([&] { EXPECT_EQ(a.conf->CreateSession(kChat, 0, nullptr, "chat"), 0); });
    ASSERT_TRUE(WaitUntil([&] { return a.sink.Sessions().size() == 1; }));
    // B's arrival may still reach A's roster after the confirmation: look for it, not at the end.
    size_t confirms = 0;
    // With a start position of 0, rfind can match at the beginning of the event alone, so this is
    // a starts-with test that ignores the rest of the text.
    for (const std::string& event : a.sink.Events())
        confirms += event.rfind("SessionConfirm(0,4", 0) == 0 ? 1 : 0;
    EXPECT_EQ(confirms, 1u);
    // B did not create the session and learns of it through the conference, so it has to be
    // awaited before back() may be called on B's list.
    ASSERT_TRUE(WaitUntil([&] { return !b.sink.Sessions().empty(); }));
    ISessionClient* sa = a.sink.Sessions().back();
    ISessionClient* sb = b.sink.Sessions().back();
    for (Client* c : {&a, &b}) {
        ISessionClient* s = c == &a ? sa : sb;
        c->Run([&] {
            // The sink goes in before Enroll, so that it is in place when the enrolment's answer
            // comes.
            s->OpenWith(&c->sessionSink);
            EXPECT_EQ(s->Enroll(0, nullptr, CSessRosterInfo(CBrenSID(), 0, "me"), 0x11), 0);
        });
        ASSERT_TRUE(WaitUntil([&] { return !c->sessionSink.Events().empty(); }));
        EXPECT_EQ(c->sessionSink.Events()[0].substr(0, 8), "Enroll(0");
    }
    EXPECT_TRUE(WaitUntil([&] { return b.sessionSink.RosterCalls() >= 1; }));
    CBrenSID userB;
    // The cast relies on the conference's sessions being CConfSession objects. The id is copied
    // out on B's own thread and serves as the destination of both sends.
    b.Run([&] { userB = static_cast<CConfSession*>(sb)->GetUserID(); });
    std::string plain = "hello over the server";
    // This send comes from a plain thread instead of A's task thread, which the second send uses,
    // so SendData is covered from both. The join below keeps the captured locals alive until the
    // thread is done.
    std::thread sender([&] {
        EXPECT_EQ(sa->SendData(userB, DP_NORMAL, 1, static_cast<unsigned>(plain.size()),
                               reinterpret_cast<unsigned char*>(&plain[0])),
                  0);
    });
    sender.join();
    ASSERT_TRUE(WaitUntil([&] { return b.sessionSink.Received().size() == 1; }));
    EXPECT_EQ(b.sessionSink.Received()[0], plain);

    // Both conferences and both sessions get the same options and the same words before the second
    // send, since B has to turn the bytes back into the text A sent.
    for (Client* c : {&a, &b})
        c->Run([&] {
            int one = 1;
            c->conf->SetOption(4098, &one);
            c->conf->SetOption(4099, const_cast<char*>("shared words"));
            (c == &a ? sa : sb)->SetOption(4355, &one);
        });
    a.Run([&] {
        sa->SendData(userB, DP_NORMAL, 1, static_cast<unsigned>(plain.size()),
                     reinterpret_cast<unsigned char*>(&plain[0]));
    });
    ASSERT_TRUE(WaitUntil([&] { return b.sessionSink.Received().size() == 2; }));
    EXPECT_EQ(b.sessionSink.Received()[1], plain);
    bool cipheredOnTheWire = false, plainOnTheWire = false;
    // The server's entries of type 209 from A are searched for the text. The first send leaves one
    // that contains it and sets plainOnTheWire; the second leaves one without it and sets
    // cipheredOnTheWire. The conditional expression picks which flag is assigned.
    for (const TestConfServerLog::Entry& e : server.Entries(a.Node())) {
        if (e.type != 209) continue;
        std::string bytes(e.bytes);
        bool hasPlain = bytes.find(plain) != std::string::npos;
        (hasPlain ? plainOnTheWire : cipheredOnTheWire) = true;
    }
    EXPECT_TRUE(plainOnTheWire);
    EXPECT_TRUE(cipheredOnTheWire);
}

// One row per data kind the server listens on: the audio session's enrolment opens the data
// connection, binds it and then enrols.
class ConferenceDataE2E : public ::testing::TestWithParam<Net_Protocol_Type> {
protected:
    ConferenceDataE2E()
        : previous(CConfSession::SetSessionMaker(&MakeDataSession)),
          serverHolder(new TestConfServer(Make(GetParam()))),
          server(*serverHolder) {
        Clock() = &clock;
    }
    // The order matters: the server goes first, the network work it leaves behind is drained while
    // the test's clock is still installed, and the clock pointer is cleared before the clock
    // member dies. The former session maker is put back for later tests.
    ~ConferenceDataE2E() override {
        serverHolder.reset();
        DrainNetwork();
        Clock() = nullptr;
        CConfSession::SetSessionMaker(previous);
    }
    static TestConfServer::Options Make(Net_Protocol_Type aKind) {
        TestConfServer::Options options;
        options.dataKinds = {aKind};
        return options;
    }

    // Members are initialised in the order declared here: the session maker is swapped before the
    // server starts, and serverHolder must stay ahead of server, which refers to its object.
    CConfSession::SessionMaker previous;
    FakeClock clock;
    std::unique_ptr<TestConfServer> serverHolder;
    TestConfServer& server;
};

TEST_P(ConferenceDataE2E, AudioSessionBindsTheDataConnectionThenEnrols) {
    // The server leaves out a kind it cannot listen on.
    if (server.DataListeners().empty()) GTEST_SKIP() << "no data listener of this kind";
    Client a(301);
    ASSERT_EQ(a.Join(server.ControllerAddress()), 0);
    ASSERT_TRUE(a.Joined());
    const CSessionKey audio(RT_SESS_TYPE_VOIP_PC, 2);
    a.Run([&] { a.conf->CreateSession(audio, 0, nullptr, "audio"); });
    ASSERT_TRUE(WaitUntil([&] { return !a.sink.Sessions().empty(); }));
    ISessionClient* session = a.sink.Sessions().back();
    a.Run([&] {
        session->OpenWith(&a.sessionSink);
        EXPECT_EQ(session->Enroll(0, nullptr, CSessRosterInfo(), 0), 0);
    });
    ASSERT_TRUE(WaitUntil([&] { return !a.sessionSink.Events().empty(); }));
    EXPECT_EQ(a.sessionSink.Events()[0].substr(0, 9), "Enroll(0,");
    // No wait is needed: the binding comes before the enrolment, so once the enrolment is
    // confirmed the server must already hold the connection as bound.
    EXPECT_TRUE(server.IsDataBound(a.Node()));
    a.Run([&] { EXPECT_EQ(a.conf->GetDataTransportStatus(), CConference::DATA_TRANSPORT_BOUND); });
    // The sink hears this option once when the data connection runs over TCP, and not at all over
    // UDP or RUDP.
    EXPECT_EQ(a.sink.Count("Option(4103,1)"), GetParam() == NET_PROTOCOL_TCP ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConferenceDataE2E,
                         ::testing::Values(NET_PROTOCOL_UDP, NET_PROTOCOL_TCP,
                                           NET_PROTOCOL_RUDP));

// How a join or a live conference ends when the server misbehaves.
TEST_F(ConferenceE2E, ServerFailuresEndTheJoinWithTheirCodes) {
    // Each row scripts the server before the join, then names the event the client must report and
    // the seconds allowed for it. The silent row gets 310 instead of 30, because no message or
    // closed connection ends that join and the client's own time-out has to.
    struct Row {
        const char* name;
        std::function<void(TestConfServer&)> script;
        std::string event;
        long seconds;
    };
    const std::vector<Row> rows = {
        {"join response never comes",
         [](TestConfServer& s) { s.SetBehaviour(101, TestConfServerScript::SILENCE); },
         "JoinConfirm(40205)", 310},
        {"join refused", [](TestConfServer& s) { s.SetBehaviour(101, TestConfServerScript::REFUSE, 40207); },
         "JoinConfirm(40207)", 30},
        {"enrolment refused",
         [](TestConfServer& s) { s.SetBehaviour(106, TestConfServerScript::REFUSE, 40209); },
         "JoinConfirm(40209)", 30},
        {"cut while enrolling", [](TestConfServer& s) { s.SetBehaviour(106, TestConfServerScript::CLOSE); },
         "JoinConfirm(40100)", 30},
    };
    unsigned user = 400;
    for (const Row& row : rows) {
        {
            // A server per row keeps one row's behaviour out of the next. At the end of the block
            // the client is destroyed before the server, and the network is drained after both are
            // gone.
            TestConfServer local;
            row.script(local);
            Client c(++user);
            ASSERT_EQ(c.Join(local.ControllerAddress()), 0) << row.name;
            EXPECT_TRUE(WaitUntil([&] { return c.sink.Count(row.event) == 1; }, row.seconds))
                << row.name;
            c.Run([&] { EXPECT_EQ(c.conf->GetConfStatus(), CONF_STATUS_IDLE) << row.name; });
        }
        DrainNetwork();
    }
}

TEST_F(ConferenceE2E, LiveConferenceEndsOnLossAndAnUnansweredLeaveAfterTenSeconds) {
    Client a(501), b(502);
    ASSERT_EQ(a.Join(server.ControllerAddress()), 0);
    ASSERT_TRUE(a.Joined());
    ASSERT_EQ(b.Join(server.ControllerAddress()), 0);
    ASSERT_TRUE(b.Joined());
    // The server cuts the connection without a leave having been asked for, so A hears Leave with
    // 40100, the code that a cut during enrolment gives too, and not LeaveConfirm.
    EXPECT_TRUE(server.DropCommand(a.Node()));
    EXPECT_TRUE(WaitUntil([&] { return a.sink.Count("Leave(40100,0)") == 1; }));
    // Silence is set once both clients are in, so it affects B's leave alone. The confirmation
    // must then come from the client's timer, and 12 seconds leave two to spare over the ten.
    server.SetBehaviour(103, TestConfServerScript::SILENCE);
    b.Run([&] { b.conf->LeaveConference(40501, 0); });
    EXPECT_TRUE(WaitUntil([&] { return b.sink.Count("LeaveConfirm") == 1; }, 12));
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Made before the first test and destroyed after the last, so the whole run has it in place.
    TestHome home;
    return RUN_ALL_TESTS();
}

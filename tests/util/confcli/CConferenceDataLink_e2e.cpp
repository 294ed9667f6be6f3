// The data connection of a joined conference against the test conference server on
// 127.0.0.1: its loss, a bind the server holds or refuses, and the switch to TCP when the
// transport reports heavy loss. The waits that matter run on the test's clock.
#include <gtest/gtest.h>

#include "support/ConferenceE2E.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

namespace {

using namespace confe2e;

const CSessionKey kAudio(RT_SESS_TYPE_VOIP_PC, 2);
const unsigned short kBindRqst = 203;

TestConfServer::Options Kinds(std::vector<Net_Protocol_Type> aKinds) {
    TestConfServer::Options options;
    options.dataKinds = aKinds;
    return options;
}

long Usec(const CRtTimeValue& aTime) { return aTime.GetSec() * 1000000L + aTime.GetUsec(); }

class DataLinkE2E : public ConferenceE2E {
protected:
    explicit DataLinkE2E(std::vector<Net_Protocol_Type> aKinds = {NET_PROTOCOL_TCP})
        : ConferenceE2E(Kinds(aKinds)), previous(CConfSession::SetSessionMaker(&MakeDataSession)) {}
    ~DataLinkE2E() override { CConfSession::SetSessionMaker(previous); }

    void JoinAndOpenAudio() {
        ASSERT_FALSE(server.DataListeners().empty());
        ASSERT_EQ(a.Join(server.ControllerAddress()), 0);
        ASSERT_TRUE(a.Joined());
        node = a.Node();
        a.Run([&] { a.conf->CreateSession(kAudio, 0, nullptr, "audio"); });
        ASSERT_TRUE(WaitUntil([&] { return !a.sink.Sessions().empty(); }));
        ISessionClient* session = a.sink.Sessions().back();
        a.Run([&] {
            session->OpenWith(&a.sessionSink);
            EXPECT_EQ(session->Enroll(0, nullptr, CSessRosterInfo(), 0), 0);
        });
    }
    // The server logs a bind under the node only once its connection is bound to it; before,
    // under the connections of no participant.
    size_t Binds() {
        return server.Count(CBrenSID(), TestConfServerLog::RECEIVED, kBindRqst) +
               server.Count(node, TestConfServerLog::RECEIVED, kBindRqst);
    }
    // Moves the clock to `aUsec` after `aSince`.
    void AdvanceTo(const CRtTimeValue& aSince, long aUsec) {
        Advance(aUsec - Usec(clock.Now() - aSince));
        Turn();
    }
    bool Enrolled(int aResult) {
        return WaitUntil([&] {
            std::vector<std::string> events = a.sessionSink.Events();
            return !events.empty() &&
                   events[0].rfind("Enroll(" + std::to_string(aResult) + ",", 0) == 0;
        });
    }

    CConfSession::SessionMaker previous;
    Client a{901};
    CBrenSID node;
};

TEST_F(DataLinkE2E, DroppedDataConnectionReconnectsAfterASecondAndBindsAgain) {
    JoinAndOpenAudio();
    ASSERT_TRUE(Enrolled(0));
    ASSERT_TRUE(server.IsDataBound(node));
    ASSERT_EQ(Binds(), 1u);
    ASSERT_TRUE(server.DropData(node));
    ASSERT_TRUE(threadtest::WaitUntil(
        [&] { return a.DataStatus() == CConference::DATA_TRANSPORT_NONE; }));
    const CRtTimeValue lost = clock.Now();
    AdvanceTo(lost, 800000);
    EXPECT_EQ(Binds(), 1u);
    EXPECT_EQ(a.DataStatus(), CConference::DATA_TRANSPORT_NONE);
    ASSERT_TRUE(WaitUntil([&] { return Binds() == 2 && server.IsDataBound(node); }));
    EXPECT_GE(Usec(clock.Now() - lost), 1000000L);
    EXPECT_TRUE(WaitUntil(
        [&] { return a.DataStatus() == CConference::DATA_TRANSPORT_BOUND; }));
    // The session stays enrolled: its component hears nothing of the loss.
    // Behind the enrolment only the audio session's own channels, which come with it.
    ASSERT_EQ(a.sessionSink.Events().size(), 2u);
    EXPECT_EQ(a.sessionSink.Events()[1], "Channel(3)");
}

TEST_F(DataLinkE2E, HeldBindIsRepeatedEveryFiveSecondsUntilAnswered) {
    server.SetBehaviour(kBindRqst, TestConfServerScript::HOLD);
    JoinAndOpenAudio();
    ASSERT_TRUE(WaitUntil([&] { return Binds() == 1; }));
    const CRtTimeValue first = clock.Now();
    for (size_t repeat = 1; repeat <= 2; ++repeat) {
        AdvanceTo(first, static_cast<long>(repeat) * 5000000L - 400000L);
        EXPECT_EQ(Binds(), repeat) << repeat;
        AdvanceTo(first, static_cast<long>(repeat) * 5000000L + 400000L);
        EXPECT_TRUE(WaitUntil([&] { return Binds() == repeat + 1; }, 1)) << repeat;
    }
    EXPECT_TRUE(a.sessionSink.Events().empty());
    EXPECT_EQ(a.DataStatus(), CConference::DATA_TRANSPORT_BINDING);
    server.Release(kBindRqst);
    ASSERT_TRUE(Enrolled(0));
    EXPECT_TRUE(WaitUntil([&] { return a.DataStatus() == CConference::DATA_TRANSPORT_BOUND; }));
    // Bound: the repeats have stopped.
    const size_t binds = Binds();
    Advance(12 * 1000000L);
    EXPECT_EQ(Binds(), binds);
    // Behind the enrolment only the audio session's own channels, which come with it.
    ASSERT_EQ(a.sessionSink.Events().size(), 2u);
    EXPECT_EQ(a.sessionSink.Events()[1], "Channel(3)");
}

TEST_F(DataLinkE2E, RefusedBindTellsTheWaitingSession) {
    ASSERT_TRUE(server.SetBehaviour(kBindRqst, TestConfServerScript::REFUSE, 40601));
    JoinAndOpenAudio();
    ASSERT_TRUE(Enrolled(40601));
    EXPECT_EQ(a.DataStatus(), CConference::DATA_TRANSPORT_NONE);
    EXPECT_FALSE(server.IsDataBound(node));
    EXPECT_EQ(server.Count(node, TestConfServerLog::RECEIVED, 201), 0u);
    EXPECT_EQ(a.Status(), CONF_STATUS_ENROLL_SUCCESS);
}

// Reliable UDP offered first, TCP second.
class DataLinkTcpSwitchE2E : public DataLinkE2E {
protected:
    DataLinkTcpSwitchE2E() : DataLinkE2E({NET_PROTOCOL_RUDP, NET_PROTOCOL_TCP}) {}
};

TEST_F(DataLinkTcpSwitchE2E, HeavyLossSwitchesTheDataConnectionToTcpOnce) {
    LogCapture log;
    JoinAndOpenAudio();
    ASSERT_TRUE(Enrolled(0));
    ASSERT_EQ(Binds(), 1u);
    unsigned short tcpPort = 0;
    for (const TransportAddress& address : server.DataListeners())
        if (address.m_nType == NET_PROTOCOL_TCP) tcpPort = address.m_wPort;
    const std::string overTcp = "real data connection: tcp127.0.0.1:" + std::to_string(tcpPort);
    ASSERT_FALSE(log.InfoHas(overTcp)) << log.Info();
    // The transport reports from the network thread, and may report more than once.
    nettest::OnNetwork([&] {
        a.conf->OnObserve("udp loss", nullptr);
        a.conf->OnObserve("udp loss", nullptr);
    });
    ASSERT_TRUE(WaitUntil([&] { return Binds() == 2 && server.IsDataBound(node); }));
    EXPECT_TRUE(WaitUntil([&] { return a.DataStatus() == CConference::DATA_TRANSPORT_BOUND; }));
    EXPECT_TRUE(threadtest::WaitUntil([&] { return log.InfoHas(overTcp); }));
    Advance(10 * 1000000L);
    EXPECT_EQ(Binds(), 2u);
    a.Run([&] {
        int tcpOnly = 0;
        EXPECT_EQ(a.conf->GetOption(4103, &tcpOnly), 0);
        EXPECT_EQ(tcpOnly, 1);
    });
    // The option was the client's own choice: nobody is told of it.
    EXPECT_EQ(a.sink.Count("Option(4103,1)"), 0u);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    return RUN_ALL_TESTS();
}

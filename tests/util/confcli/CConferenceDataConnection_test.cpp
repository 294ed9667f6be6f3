/*
 * Drives a conference client's data connection against fakes: connect, bind, the enrolment of
 * sessions that wait for it, loss, retry and the switch to TCP, and likewise the join of a
 * shared-data group. The fixture installs a session maker whose sessions ask for one transport or
 * the other by their key. An audio test joins, calls EnrollSession, answers the connect with
 * AcceptData and then the bind with Bind; each step needs the one before it. Results are read from
 * the sinks, from the connect requests made, and from the PDUs counted by type: 203 is the bind
 * request, 201 goes out on the command connection once a waiting session may enrol.
 */
#include <gtest/gtest.h>

#include "Common/BrenSessionCommon/CBrenSvrSessionCreateIndicatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUserBindDataChannelRqstPdu.h"
#include "support/ConferenceHarness.h"
#include "support/FakeSDService.h"
#include "support/LogCapture.h"

namespace {

using conftest::FakeConfConnection;
using H = ConferenceHarness;
// The type in the key decides which transport the session asks for, so choosing a key chooses the
// path a test takes.
const CSessionKey kAudio(RT_SESS_TYPE_VOIP_PC, 1);
const CSessionKey kDocs(RT_SESS_TYPE_PD, 2);

// Sessions that need the data connection (audio) or the shared-data group (documents).
class NeedsTransport : public CConfSession {
public:
    using CConfSession::CConfSession;
    int NeedDatatrasp() override { return GetSessionKey().m_wType == RT_SESS_TYPE_VOIP_PC; }
    int NeedSharedata() override { return GetSessionKey().m_wType == RT_SESS_TYPE_PD; }
};

CConfSession* MakeNeedsTransport(CConference& aConference, const CSessionKey& aKey) {
    return new NeedsTransport(aConference, aKey);
}

class DataConnectionTest : public ::testing::Test {
protected:
    // The maker is set through a static call and so outlives a test unless it is put back. Being
    // declared first, previous is initialised before the harness is built, so the conference
    // starts with the new maker in place.
    DataConnectionTest() : previous(CConfSession::SetSessionMaker(&MakeNeedsTransport)) {}
    ~DataConnectionTest() override { CConfSession::SetSessionMaker(previous); }

    // An enrolled conference and a session of the key, opened and asked to enrol.
    ISessionClient* EnrollSession(const CSessionKey& aKey = kAudio) {
        // The session is created from the server's side. The sink must have been told of it by the
        // time Deliver returns, as back() on an empty list is undefined.
        h.Deliver(TestConfServerPdu::Encode(CBrenSvrSessionCreateIndicatePdu(
            H::Server(), H::Node(), H::TopServer(), H::Node(11), aKey, "", CBrenSID(),
            CBrenSID(), CBrenSID())));
        ISessionClient* session = h.sink.sessions.back();
        h.Run([&] {
            // Opened first, so that the sink is in place for the enrolment result. Sessions of one
            // test share this sink, so its last event may belong to any of them.
            session->OpenWith(&sessionSink);
            session->Enroll(0, nullptr, CSessRosterInfo(), 0);
        });
        return session;
    }
    // The provider's latest data connect answered with a new connection.
    FakeConfConnection& AcceptData(TransportAddress aPeer, uint32_t aTypeWord) {
        // Needs a data connect that is still unanswered. The reference returned stays valid when
        // later connections are added.
        dataConns.emplace_back(aPeer, aTypeWord);
        FakeConfConnection& conn = dataConns.back();
        h.Run([&] { h.provider.Answer(&conn); });
        return conn;
    }
    // A result of 0 accepts the bind; another value refuses it and is passed on to the waiting
    // sessions as their enrolment result.
    void Bind(FakeConfConnection& aConn, int aResult) {
        h.DeliverData(aConn, TestConfServerPdu::BuildBindDataChannelResponse(H::Server(),
                                                                            H::Node(), aResult));
        h.Poke();
    }
    // Walks all requests and keeps the addresses of the latest data one, passing over the others.
    // With no data request so far the list is empty.
    std::vector<TransportAddress> LastDataCandidates() {
        for (auto& r : h.provider.Requests())
            if (r.data) last = r.addresses;
        return last;
    }

    CConfSession::SessionMaker previous;
    // All before the conference, whose teardown still reaches them.
    conftest::RecordingSessionSink sessionSink;
    // A deque, because adding at its end leaves references to earlier elements valid; a vector
    // could move them while a test or the conference still holds one.
    std::deque<FakeConfConnection> dataConns;
    H h;
    std::vector<TransportAddress> last;
};

const TransportAddress kTcpData = H::Tcp("127.0.0.1", 9300);
const TransportAddress kUdpData("127.0.0.1", 9301, NET_PROTOCOL_UDP);
const TransportAddress kRudpData("127.0.0.1", 9302, NET_PROTOCOL_RUDP);

// One row per kind the server offers: connect, bind on the data connection, then enrol.
struct KindRow {
    const char* name;
    TransportAddress peer;
    uint32_t typeWord;
    // True where the connection should get a transport observer and the sink should hear nothing
    // of option 4103; false for TCP, where both are the other way round.
    bool datagram;
};

class DataConnectionKindTest : public DataConnectionTest,
                               public ::testing::WithParamInterface<KindRow> {};

TEST_P(DataConnectionKindTest, ConnectsBindsAndThenEnrols) {
    const KindRow& row = GetParam();
    h.JoinToEnrolled({kTcpData, kUdpData, kRudpData});
    EnrollSession();
    EXPECT_EQ(h.DataStatus(), CConference::DATA_TRANSPORT_CONNECTING);
    // The three addresses offered plus the server's own on port 9100, which the conference adds as
    // a further candidate.
    EXPECT_EQ(LastDataCandidates().size(), 4u);
    FakeConfConnection& data = AcceptData(row.peer, row.typeWord);
    EXPECT_EQ(h.DataStatus(), CConference::DATA_TRANSPORT_BINDING);
    // The bind goes out as soon as the connect is answered, while the session's enrolment is still
    // held back.
    EXPECT_EQ(data.CountOfType(203), 1u);
    EXPECT_EQ(h.command.CountOfType(201), 0u);
    EXPECT_EQ(h.sink.Count("Option(4103,1)"), row.datagram ? 0u : 1u);
    // Datagram transports report loss through this observer, which is what later triggers the
    // switch to TCP.
    EXPECT_EQ(data.lower.Option(RT_OPT_TRANSPORT_OBSERVER) != nullptr, row.datagram);
    Bind(data, 0);
    EXPECT_EQ(h.DataStatus(), CConference::DATA_TRANSPORT_BOUND);
    EXPECT_EQ(h.command.CountOfType(201), 1u);
    // The bind request travelled on the data connection itself.
    EXPECT_EQ(h.command.CountOfType(203), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DataConnectionKindTest,
                         ::testing::Values(KindRow{"udp", kUdpData, 0, true},
                                           KindRow{"tcp", kTcpData, 1, false},
                                           KindRow{"rudp", kRudpData, 0, true}));

TEST_F(DataConnectionTest, TcpIsReportedToTheSinkOnce) {
    h.JoinToEnrolled({kTcpData});
    EnrollSession();
    FakeConfConnection& first = AcceptData(kTcpData, 1);
    Bind(first, 0);
    // The first request is used up, so the second AcceptData needs a new one. Advancing by one
    // second passes the reconnect wait and produces it.
    nettest::OnNetwork([&] { first.PeerClose(); });
    h.Poke();
    h.Advance(1);
    Bind(AcceptData(kTcpData, 1), 0);
    EXPECT_EQ(h.sink.Count("Option(4103,1)"), 1u);
}

// With the connection already bound, the second session's enrolment follows directly: two
// enrolments, but still a single data connect.
TEST_F(DataConnectionTest, ABoundConnectionServesTheNextSessionAtOnce) {
    h.JoinToEnrolled({kTcpData});
    EnrollSession();
    Bind(AcceptData(kTcpData, 1), 0);
    EnrollSession(CSessionKey(RT_SESS_TYPE_VOIP_PC, 7));
    EXPECT_EQ(h.command.CountOfType(201), 2u);
    EXPECT_EQ(h.provider.DataRequests(), 1u);
}

// The steps land on either side of each repeat: 4 s is before the first, 6 s is past 5, 11 s is
// past 10. After the bind is answered the clock goes on to 22 s, past 15 and 20, and the count
// stays at 3.
TEST_F(DataConnectionTest, AnUnansweredBindIsRepeatedEveryFiveSeconds) {
    h.JoinToEnrolled({kTcpData});
    EnrollSession();
    FakeConfConnection& data = AcceptData(kTcpData, 1);
    h.Advance(4);
    EXPECT_EQ(data.CountOfType(203), 1u);
    h.Advance(2);
    EXPECT_EQ(data.CountOfType(203), 2u);
    h.Advance(5);
    EXPECT_EQ(data.CountOfType(203), 3u);
    Bind(data, 0);
    h.Advance(11);
    EXPECT_EQ(data.CountOfType(203), 3u);
}

TEST_F(DataConnectionTest, ARefusedBindTellsTheWaitingSessionsAndDropsTheConnection) {
    h.JoinToEnrolled({kTcpData});
    EnrollSession();
    FakeConfConnection& data = AcceptData(kTcpData, 1);
    Bind(data, 40777);
    EXPECT_EQ(sessionSink.Events().back(), "Enroll(40777,0)");
    EXPECT_EQ(h.DataStatus(), CConference::DATA_TRANSPORT_NONE);
    // No references left means the conference has let go of the connection, not merely changed its
    // status.
    EXPECT_EQ(data.refs, 0);
    EXPECT_EQ(h.command.CountOfType(201), 0u);
}

TEST_F(DataConnectionTest, ALostConnectionIsMadeAgainAfterOneSecondAndBoundAgain) {
    h.JoinToEnrolled({kTcpData});
    EnrollSession();
    FakeConfConnection& first = AcceptData(kTcpData, 1);
    Bind(first, 0);
    nettest::OnNetwork([&] { first.PeerClose(); });
    h.Poke();
    EXPECT_EQ(h.DataStatus(), CConference::DATA_TRANSPORT_NONE);
    // The loss shows in the status at once, but the new connect waits for the second to pass.
    EXPECT_EQ(h.provider.DataRequests(), 1u);
    h.Advance(1);
    EXPECT_EQ(h.provider.DataRequests(), 2u);
    FakeConfConnection& second = AcceptData(kTcpData, 1);
    // A bind belongs to its connection, so the replacement has to be bound again.
    EXPECT_EQ(second.CountOfType(203), 1u);
    Bind(second, 0);
    EXPECT_EQ(h.DataStatus(), CConference::DATA_TRANSPORT_BOUND);
}

TEST_F(DataConnectionTest, AFailedConnectIsRetriedAfterFiveSeconds) {
    h.JoinToEnrolled({kTcpData});
    EnrollSession();
    // A null connection with an error stands for a connect that failed. The session keeps waiting
    // through it and is enrolled once the retry succeeds.
    h.Run([&] { h.provider.Answer(nullptr, RT_ERROR_TIMEOUT); });
    EXPECT_EQ(h.DataStatus(), CConference::DATA_TRANSPORT_NONE);
    h.Advance(4);
    EXPECT_EQ(h.provider.DataRequests(), 1u);
    h.Advance(2);
    EXPECT_EQ(h.provider.DataRequests(), 2u);
    Bind(AcceptData(kTcpData, 1), 0);
    EXPECT_EQ(h.command.CountOfType(201), 1u);
}

TEST_F(DataConnectionTest, NoCandidateLeftIsAFailedConnectThatIsRetried) {
    // The command connection's own address is a candidate too, so it is made UDP as well. With
    // option 4103 set, which leaves TCP alone, no address remains and no request is made.
    h.command.peer = TransportAddress("127.0.0.1", 9100, NET_PROTOCOL_UDP);
    h.JoinToEnrolled({kUdpData});
    h.Run([&] {
        int one = 1;
        h.conf->SetOption(4103, &one);
    });
    EnrollSession();
    EXPECT_EQ(h.provider.DataRequests(), 0u);
    EXPECT_EQ(h.DataStatus(), CConference::DATA_TRANSPORT_NONE);
    h.Run([&] {
        int zero = 0;
        h.conf->SetOption(4103, &zero);
    });
    // Clearing the option does not connect by itself here; the five-second retry has to come due,
    // and 6 s passes it.
    h.Advance(6);
    EXPECT_EQ(h.provider.DataRequests(), 1u);
}

TEST_F(DataConnectionTest, HeavyLossSwitchesToTcpOnce) {
    h.JoinToEnrolled({kTcpData, kUdpData});
    EnrollSession();
    FakeConfConnection& udp = AcceptData(kUdpData, 0);
    Bind(udp, 0);
    IRtObserver* observer = static_cast<IRtObserver*>(udp.lower.Option(RT_OPT_TRANSPORT_OBSERVER));
    ASSERT_NE(observer, nullptr);
    // Two reports arrive before the conference is poked, yet one switch follows: the first connect
    // plus one more makes two requests.
    nettest::OnNetwork([&] {
        observer->OnObserve("RUDP", nullptr);
        observer->OnObserve("RUDP", nullptr);
    });
    h.Poke();
    EXPECT_EQ(h.provider.DataRequests(), 2u);
    // The UDP address is gone from the candidates, and the server's command port is offered over
    // TCP.
    EXPECT_EQ(LastDataCandidates(), (std::vector<TransportAddress>{kTcpData, H::Tcp("127.0.0.1", 9100)}));
    EXPECT_EQ(udp.refs, 0);
    h.Run([&] {
        int value = 0;
        h.conf->GetOption(4103, &value);
        EXPECT_EQ(value, 1);
    });
}

TEST_F(DataConnectionTest, TheDataConnectionCarriesOnlyBindingAndAudio) {
    h.JoinToEnrolled({kTcpData});
    EnrollSession();
    FakeConfConnection& data = AcceptData(kTcpData, 1);
    // Counted after the setup, so events from joining and connecting do not matter.
    size_t before = h.sink.Events().size();
    h.DeliverData(data, TestConfServerPdu::BuildRosterUpdate(H::Server(), H::Node(),
                                                             {CBrenRosterInfo()}, UPDATE_TYPE_ADD));
    h.DeliverData(data, TestConfServerPdu::BuildJoinResponse("conf-1", 0, H::Node(), H::Server(),
                                                             H::TopServer(), {}));
    h.Poke();
    EXPECT_EQ(h.sink.Events().size(), before);
    EXPECT_EQ(h.Status(), CONF_STATUS_ENROLL_SUCCESS);
}

TEST_F(DataConnectionTest, SharedDataGroupAnsweredLaterReleasesTheWaitingSession) {
    FakeSDService service;
    h.JoinToEnrolled();
    EnrollSession(kDocs);
    FakeSDService::Group* group = service.LastGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->joins.size(), 1u);
    EXPECT_EQ(group->joins[0].info.m_groupID, "conf-1");
    EXPECT_EQ(group->joins[0].info.m_groupName, "weekly");
    EXPECT_EQ(group->joins[0].info.m_p2p, 1);
    EXPECT_EQ(group->joins[0].controllers, std::vector<CRtString>{"127.0.0.1:7001"});
    // Peer-to-peer is started along with the group join, before that join is answered.
    EXPECT_EQ(service.p2pStarts.size(), 1u);
    EXPECT_EQ(h.command.CountOfType(201), 0u);
    h.Run([&] { group->AnswerJoin(); });
    EXPECT_EQ(h.command.CountOfType(201), 1u);
    // The cast gives the address of that base within the conference, which may differ from the
    // conference's own, so the pointers compare correctly.
    EXPECT_EQ(group->fileSink, static_cast<ISDFileServiceSink*>(h.conf));
    // The group is already joined, so the next document session enrols at once without a second
    // join.
    EnrollSession(CSessionKey(RT_SESS_TYPE_PD, 3));
    EXPECT_EQ(h.command.CountOfType(201), 2u);
    EXPECT_EQ(group->joins.size(), 1u);
}

TEST_F(DataConnectionTest, SharedDataGroupFailingJoinsAreRetriedUntilOneSucceeds) {
    FakeSDService service;
    // Joins are answered inside the join call itself, so a retry runs from within the failure's
    // callback. Two failures and one success give three joins, without the clock being advanced.
    service.answerWithinCall = true;
    service.failuresLeft = 2;
    h.JoinToEnrolled();
    EnrollSession(kDocs);
    ASSERT_NE(service.LastGroup(), nullptr);
    EXPECT_EQ(service.LastGroup()->joins.size(), 3u);
    EXPECT_EQ(h.command.CountOfType(201), 1u);
}

// No fake service is created here. Each session is refused with 10015, while the log line is
// written for the first one alone.
TEST_F(DataConnectionTest, WithoutSharedDataServiceSessionsAreRefusedOnceLogged) {
    LogCapture log;
    h.JoinToEnrolled();
    EnrollSession(kDocs);
    EXPECT_EQ(sessionSink.Events().back(), "Enroll(10015,0)");
    EnrollSession(CSessionKey(RT_SESS_TYPE_PD, 3));
    EXPECT_EQ(sessionSink.Events().back(), "Enroll(10015,0)");
    EXPECT_TRUE(threadtest::WaitUntil([&] { return log.InfoHas("no shared-data service"); }));
    std::string info = log.Info();
    size_t first = info.find("no shared-data service");
    ASSERT_NE(first, std::string::npos);
    // Searching from one past the first match finds a second line if there is one.
    EXPECT_EQ(info.find("no shared-data service", first + 1), std::string::npos);
    EXPECT_EQ(h.command.CountOfType(201), 0u);
}

}  // namespace

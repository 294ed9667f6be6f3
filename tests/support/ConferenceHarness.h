#ifndef CONFERENCE_HARNESS_H
#define CONFERENCE_HARNESS_H

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "Common/GcClientPdu/CGcClientPduConfPingRspn.h"
#include "support/ConfTestDoubles.h"
#include "support/FakeClock.h"
#include "support/NetworkTestUtil.h"
#include "support/PingTestDoubles.h"
#include "support/TestConfServerPdu.h"
#include "support/ThreadTestUtil.h"
#include "util/confcli/CConfSession.h"
#include "util/confcli/CConference.h"

// One conference on a task thread of its own, as on the library's main thread, with the
// test as its controller and conference server: connects go to a recording provider, the
// command connection is a fake whose far end the test plays, and the test's clock drives the
// timers. Every call into the conference runs on its thread.
class ConferenceHarness {
public:
    using FakeConfConnection = conftest::FakeConfConnection;

    static CBrenSID Server() { return CBrenSID(CBrenSID::IType(2), 5, 1, 0, 0); }
    static CBrenSID TopServer() { return CBrenSID(CBrenSID::IType(2), 6, 1, 0, 0); }
    static CBrenSID Node(unsigned aSeq = 10) { return CBrenSID(CBrenSID::IType(2), 5, aSeq, 0, 0); }
    static TransportAddress Tcp(const char* aHost, unsigned short aPort) {
        return TransportAddress(aHost, aPort, NET_PROTOCOL_TCP);
    }

    // A second conference of the same test shares the first one's clock.
    explicit ConferenceHarness(const char* aConfID = "conf-1", unsigned aUser = 7,
                               FakeClock* aSharedClock = nullptr)
        : ownClock(aSharedClock ? nullptr : new FakeClock),
          clock(aSharedClock ? *aSharedClock : *ownClock),
          command(Tcp("127.0.0.1", 9100)) {
        Run([&] {
            IConference* made = nullptr;
            createResult = IConference::CreateInstance(aConfID, CCmUserID(aUser, 1), 100, &sink,
                                                       made);
            conf = static_cast<CConference*>(made);
            if (conf) conf->SetConnProvider(&provider);
        });
    }
    ~ConferenceHarness() { Release(); }

    // Takes the conference out of the provider and releases the test's reference.
    void Release() {
        Run([&] {
            if (conf) IConference::DestoryInstance(conf);
            conf = nullptr;
        });
        Poke();
    }

    RtResult Run(std::function<void()> aFn) { return thread.Run(std::move(aFn)); }
    template <class T>
    T Get(std::function<T()> aFn) {
        T value{};
        Run([&] { value = aFn(); });
        return value;
    }
    int Status() { return Get<int>([&] { return conf->GetConfStatus(); }); }
    int DataStatus() { return Get<int>([&] { return conf->GetDataTransportStatus(); }); }

    // Two turns of each thread's loop: whatever was posted or made due has run.
    void Poke() {
        for (int turn = 0; turn < 2; ++turn) {
            nettest::OnNetwork([] {});
            Run([] {});
        }
    }
    void Advance(long aSeconds) {
        for (long s = 0; s < aSeconds; ++s) {
            clock.Advance(CRtTimeValue(1, 0));
            Poke();
        }
    }

    // A box-site join over the controllers; the ping's connect is left to the test.
    int Join(std::vector<CRtString> aControllers = {"127.0.0.1:7001"},
             CBrenRosterInfo aUser = CBrenRosterInfo(),
             CJoinInfo aJoinInfo = CJoinInfo()) {
        return Get<int>([&] {
            CConfDetailInfo info;
            info.m_confID = conf->GetConfID();
            info.m_confName = "weekly";
            info.m_confPassword = confPassword;
            info.m_mainConfID = mainConfID;
            return conf->JoinConference(info, aUser,
                                        static_cast<unsigned short>(aControllers.size()),
                                        aControllers.data(), 0, joinFlag, 0, aJoinInfo);
        });
    }
    // The controller's answer to the latest ping connect.
    void AnswerPing(std::vector<TransportAddress> aServers, int aResult = 0,
                    unsigned aServerID = 9) {
        Run([&] {
            pingConnections.emplace_back();
            pingtest::FakeConnection& conn = pingConnections.back();
            provider.Answer(&conn);
            conn.Deliver(CGcClientPduConfPingRspn("", "", aServerID, aServers,
                                                  Tcp("127.0.0.1", 9200), aResult));
        });
    }
    // The command connection comes up: the join request goes out.
    void AcceptCommand() {
        Run([&] { provider.Answer(&command); });
    }
    void Deliver(const CRtString& aBytes) {
        Run([&] { command.Deliver(aBytes); });
    }
    void DeliverData(FakeConfConnection& aConn, const CRtString& aBytes) {
        nettest::OnNetwork([&] { aConn.Deliver(aBytes); });
    }
    void JoinResponse(int aResult, std::vector<TransportAddress> aAddresses = {}) {
        Deliver(TestConfServerPdu::BuildJoinResponse(Get<CRtString>([&] { return conf->GetConfID(); }),
                                                     aResult, Node(), Server(), TopServer(),
                                                     aAddresses));
    }
    void EnrollResponse(int aResult, unsigned aFlag = 1) {
        Deliver(TestConfServerPdu::BuildEnrollResponse(Server(), Node(), aResult, aFlag));
    }
    // Ping, command connection, join and enrolment, all answered.
    void JoinToEnrolled(std::vector<TransportAddress> aDataAddresses = {
                            Tcp("127.0.0.1", 9300), TransportAddress("127.0.0.1", 9301,
                                                                     NET_PROTOCOL_UDP)}) {
        Join();
        AnswerPing({Tcp("127.0.0.1", 9100)});
        AcceptCommand();
        JoinResponse(0, aDataAddresses);
        EnrollResponse(0);
    }

    std::unique_ptr<FakeClock> ownClock;
    FakeClock& clock;
    threadtest::TaskThread thread;
    conftest::ConfProvider provider;
    conftest::RecordingConfSink sink;
    FakeConfConnection command;
    std::deque<pingtest::FakeConnection> pingConnections;
    CRtString confPassword = "s3cret-pass";
    CRtString mainConfID;  // set for a sub-conference
    unsigned joinFlag = 0;
    int createResult = -1;
    CConference* conf = nullptr;  // the test's reference from CreateInstance
};

#endif

#ifndef CONFERENCE_E2E_H
#define CONFERENCE_E2E_H

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "Common/connmgr/CRtIMConnProvider.h"
#include "support/ConfTestDoubles.h"
#include "support/FakeClock.h"
#include "support/NetworkTestUtil.h"
#include "support/TestConfServer.h"
#include "support/ThreadTestUtil.h"
#include "util/confcli/CConfSession.h"
#include "util/confcli/CConference.h"

// Conferences joined through the test conference server on 127.0.0.1, each on a task thread
// of its own as on the library's main thread, its connections from a real connection provider
// and the test's clock behind every timer. The test thread drives everything; one fixture
// (ConferenceE2E below, or one of its own that sets Clock()) at a time.
namespace confe2e {

// The fixture's clock, and the conference threads of the live clients, whose timers also
// wait for it.
inline FakeClock*& Clock() {
    static FakeClock* clock = nullptr;
    return clock;
}
inline std::vector<threadtest::TaskThread*>& ConferenceThreads() {
    static std::vector<threadtest::TaskThread*> threads;
    return threads;
}

// One turn of the network thread and of every conference thread: what was posted has run.
inline void Turn() {
    nettest::OnNetwork([] {});
    for (threadtest::TaskThread* thread : ConferenceThreads()) thread->Run([] {});
}

// The clients' timers run on the test's clock: a wait moves the clock on in 0.2 s steps while
// it waits, by default at most 30 s. A long wait moves a second at a time.
inline bool WaitUntil(const std::function<bool()>& aDone, long aMaxSeconds = 30) {
    const long stepUsec = aMaxSeconds > 60 ? 1000000 : 200000;
    for (long step = 0; step < aMaxSeconds * 1000000 / stepUsec; ++step) {
        if (threadtest::WaitUntil(aDone, std::chrono::milliseconds(20))) return true;
        Clock()->Advance(CRtTimeValue(0, stepUsec));
        Turn();
    }
    return aDone();
}

// Moves the clock on by `aUsec` in 0.2 s steps, each followed by a turn of every thread, so
// that whatever fell due on the way has run.
inline void Advance(long aUsec) {
    for (long passed = 0; passed < aUsec; passed += 200000) {
        Clock()->Advance(CRtTimeValue(0, std::min(200000L, aUsec - passed)));
        Turn();
    }
}

// One participant: its conference, the provider it connects through and what it was told.
class Client {
public:
    explicit Client(unsigned aUser, unsigned aSpeedThreshold = 100) : user(aUser) {
        ConferenceThreads().push_back(&thread);
        Run([&] {
            provider.reset(new CRtIMConnProvider);
            IConference* made = nullptr;
            IConference::CreateInstance("e2e-conf", CCmUserID(aUser, 1), aSpeedThreshold, &sink,
                                        made);
            conf = static_cast<CConference*>(made);
            conf->SetConnProvider(provider.get());
        });
        // Asked inside every join report, on the conference thread.
        sink.errorInfo = [this](bool& aPingStage, std::list<TransportAddress>& aAddresses) {
            return conf->GetJoinConferenceErrorInfo(aPingStage, aAddresses);
        };
    }
    ~Client() {
        std::vector<threadtest::TaskThread*>& threads = ConferenceThreads();
        threads.erase(std::find(threads.begin(), threads.end(), &thread));
        Run([&] {
            if (conf) IConference::DestoryInstance(conf);
            conf = nullptr;
        });
        // Deferred deletions of the connections run on the next turns.
        for (int i = 0; i < 2; ++i) {
            nettest::OnNetwork([] {});
            Run([] {});
        }
        Run([&] { provider.reset(); });
        nettest::OnNetwork([] {});
    }
    RtResult Run(std::function<void()> aFn) { return thread.Run(std::move(aFn)); }
    template <class T>
    T Get(std::function<T()> aFn) {
        T value{};
        Run([&] { value = aFn(); });
        return value;
    }
    int Join(std::vector<CRtString> aControllers, const CJoinInfo& aJoinInfo = CJoinInfo()) {
        return Get<int>([&] {
            CConfDetailInfo info;
            info.m_confID = "e2e-conf";
            info.m_confName = "e2e";
            CBrenRosterInfo me(CBrenSID(), CCmUserID(user, 1), "user", 0x10000000u, 0, "");
            return conf->JoinConference(info, me, static_cast<unsigned short>(aControllers.size()),
                                        aControllers.data(), 0, 0, 0, aJoinInfo);
        });
    }
    int Join(const CRtString& aController) { return Join(std::vector<CRtString>{aController}); }
    bool Joined(long aMaxSeconds = 30) {
        return WaitUntil([&] { return !sink.Joins().empty(); }, aMaxSeconds);
    }
    CBrenSID Node() {
        return Get<CBrenSID>([&] { return conf->GetNodeID(); });
    }
    int Status() {
        return Get<int>([&] { return conf->GetConfStatus(); });
    }
    int DataStatus() {
        return Get<int>([&] { return conf->GetDataTransportStatus(); });
    }
    size_t Participants() {
        return Get<size_t>([&] { return conf->GetParticipants().size(); });
    }

    unsigned user;
    conftest::RecordingConfSink sink;
    conftest::RecordingSessionSink sessionSink;
    threadtest::TaskThread thread;
    std::unique_ptr<CRtIMConnProvider> provider;  // the conference thread's
    CConference* conf = nullptr;
};

// Audio sessions need the data connection; the others are plain.
class DataSession : public CConfSession {
public:
    using CConfSession::CConfSession;
    int NeedDatatrasp() override { return GetSessionKey().m_wType == RT_SESS_TYPE_VOIP_PC; }
};
inline CConfSession* MakeDataSession(CConference& aConference, const CSessionKey& aKey) {
    return new DataSession(aConference, aKey);
}

// The network thread's deferred deletions of a server's connections, some of them on
// timers, run before the test ends, while the framework's singletons they use still exist.
inline void DrainNetwork() {
    for (int turn = 0; turn < 3; ++turn) {
        if (Clock()) Clock()->Advance(CRtTimeValue(60, 0));
        nettest::OnNetwork([] {});
    }
}

// A server with the given options and the clock every client of the test runs on.
class ConferenceE2E : public ::testing::Test {
protected:
    explicit ConferenceE2E(const TestConfServer::Options& aOptions = TestConfServer::Options())
        : serverHolder(new TestConfServer(aOptions)), server(*serverHolder) {
        Clock() = &clock;
    }
    ~ConferenceE2E() override {
        serverHolder.reset();
        DrainNetwork();
        Clock() = nullptr;
    }

    FakeClock clock;
    std::unique_ptr<TestConfServer> serverHolder;
    TestConfServer& server;
};

}  // namespace confe2e

#endif

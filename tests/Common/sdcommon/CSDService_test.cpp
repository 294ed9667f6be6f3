#include "Common/sdcommon/CSDService.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Common/connmgr/CRtIMConnProvider.h"
#include "Common/connmgr/IConnection.h"
#include "Common/sdcommon/CSDCliGroup.h"
#include "Common/sdcommon/CSDCliUser.h"
#include "Common/sdcommon/pdu/CSDNodeAuthRqst.h"
#include "support/FakeClock.h"
#include "support/FakeSDService.h"
#include "support/LogCapture.h"
#include "support/Loopback.h"
#include "support/TestHome.h"
#include "support/ThreadTestUtil.h"

// The process's one service, driven from a thread of its own as from the library's main
// thread; its timers and its links' time-outs run on the test's clock. Peers connect from a
// second provider on another thread, over 127.0.0.1.
namespace {

TestHome& Home() {
    static TestHome home;
    return home;
}

FakeClock& Clock() {
    static FakeClock clock;
    return clock;
}

// The library's main thread, which the framework's clean-up at exit still finds running: the
// provider and the cache it made stop there.
IRtEventQueue* Main() {
    static CRtThread* thread = threadtest::StartMainThreadLikeTheLibrary();
    return thread->GetEventQueue();
}

template <class F>
auto OnMain(F aFn) -> decltype(aFn()) {
    decltype(aFn()) result{};
    threadtest::RunOn(Main(), [&] { result = aFn(); });
    return result;
}

void OnMainVoid(std::function<void()> aFn) { threadtest::RunOn(Main(), std::move(aFn)); }

CSDService* Service() {
    return OnMain([] { return CSDService::Instance(); });
}

// Moves the clock on a tick at a time; while the service ticks, each step waits for its tick
// to have run, since the timer skips the periods a late turn of the thread missed.
void Advance(unsigned int aMs) {
    CSDService* service = Service();
    for (unsigned int passed = 0; passed < aMs; passed += CSDService::TICK_MS) {
        const bool ticking = OnMain([&] { return service->IsTicking(); });
        const int before = OnMain([&] { return service->GetStatisticsCountdown(); });
        Clock().Advance(CRtTimeValue(0, CSDService::TICK_MS * 1000));
        if (!ticking) {
            OnMainVoid([] {});
            continue;
        }
        threadtest::WaitUntil(
            [&] { return OnMain([&] { return service->GetStatisticsCountdown(); }) != before; });
    }
}

// The listening address the service ends up on, with a first try or two for a port race.
TransportAddress StartListening() {
    CSDService* service = Service();
    for (int attempt = 0; attempt < 5; ++attempt) {
        TransportAddress at("127.0.0.1", FreeLoopbackPort(), NET_PROTOCOL_TCP);
        if (OnMain([&] { return service->StartP2P(at); }) == RT_OK)
            return OnMain([&] { return service->GetLocalAddress(); });
    }
    return TransportAddress();
}

// Another client's end: it connects to the service's listener as a peer and then says nothing.
class Peer : public IConnProviderSink, public IConnectionSink {
public:
    Peer() {
        m_thread.Run([this] { m_provider.reset(new CRtIMConnProvider); });
    }
    ~Peer() override {
        m_thread.Run([this] {
            if (m_conn.Get()) m_conn->Disconnect(0);
            m_conn = nullptr;
            m_provider.reset();
        });
    }

    void Connect(const TransportAddress& aTo) {
        m_thread.Run([&] {
            TransportAddress to = aTo;
            m_provider->ConnectData(this, 1, &to, EVENT_TYPE_SHARE);
        });
    }
    bool WaitConnected() {
        return threadtest::WaitUntil([this] { return m_connected.load(); });
    }
    bool WaitClosed() {
        return threadtest::WaitUntil([this] { return m_closed.load(); });
    }
    bool IsClosed() const { return m_closed.load(); }
    void Send(const CSDPduBase& aPdu) {
        m_thread.Run([&] {
            CRtMessageBlock block(aPdu.GetLength());
            if (aPdu.Encode(block) == RT_OK && m_conn.Get()) m_conn->SendData(block);
        });
    }

    void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr*) override {
        if (aResult != RT_OK || !aConn) return;
        m_conn = aConn;
        aConn->Initialize(this);
        m_connected = true;
    }
    void OnReceiveData(CRtMessageBlock& aData, IConnection*) override {
        unsigned short type = 0;
        if (CSDPduBase::PeekType(aData, type) == RT_OK && type == CSDPduBase::TYPE_NODE_AUTH_RSPN)
            m_authAnswered = true;
    }
    // Whether the service answered this peer's authentication (417).
    bool WaitAuthAnswered() {
        return threadtest::WaitUntil([this] { return m_authAnswered.load(); });
    }
    void OnDisconnect(int, IConnection*) override { m_closed = true; }
    void OnSend(IConnection*) override {}

private:
    threadtest::TaskThread m_thread;
    std::unique_ptr<CRtIMConnProvider> m_provider;
    CRtAutoPtr<IConnection> m_conn;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_authAnswered{false};
};

// The cache's timer and disk thread belong to the main thread: they stop there, before the
// thread goes at exit.
class StopServiceAtEnd : public ::testing::Environment {
public:
    void TearDown() override {
        CSDService* service = Service();
        OnMainVoid([service] { service->StopService(); });
    }
};
const ::testing::Environment* const kStopServiceAtEnd =
    ::testing::AddGlobalTestEnvironment(new StopServiceAtEnd);

struct NullGroupSink : ISDGroupSink {
    void OnJoinSDGroup(const CRtString&, int) override {}
};

class SDServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Home();
        Clock();
        Main();
    }
    void TearDown() override {
        CSDService* service = Service();
        OnMainVoid([service] { service->StoppP2P(); });
    }

    ISDGroup* Create(const CRtString& aID, int* aResult = nullptr) {
        CSDService* service = Service();
        ISDGroup* group = nullptr;
        int result =
            OnMain([&] { return service->CreateGroup(aID, CCmUserID(7, 1), &m_sink, group); });
        if (aResult) *aResult = result;
        return group;
    }
    void Destroy(ISDGroup* aGroup) {
        CSDService* service = Service();
        OnMainVoid([&] {
            service->DestoryGroup(aGroup);
            aGroup->ReleaseReference();
        });
    }

    NullGroupSink m_sink;
};

TEST_F(SDServiceTest, GroupsAreOnePerIdAndTheTickRunsWhileAnyIsLeft) {
    CSDService* service = Service();
    int first = -1, second = -1;
    ISDGroup* group = Create("conf-1", &first);
    ISDGroup* again = Create("conf-1", &second);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(first, RT_OK);
    EXPECT_EQ(second, RT_ERROR_FOUND);
    EXPECT_EQ(group, again);
    EXPECT_EQ(group->GetGroupID(), CRtString("conf-1"));
    EXPECT_TRUE(OnMain([&] { return service->IsTicking(); }));

    ISDGroup* other = Create("conf-2");
    EXPECT_NE(other, group);
    EXPECT_EQ(OnMain([&] { return service->GetGroupCount(); }), 2u);

    OnMainVoid([&] { again->ReleaseReference(); });
    Destroy(group);
    EXPECT_TRUE(OnMain([&] { return service->IsTicking(); }));
    CSDCliGroup* found = reinterpret_cast<CSDCliGroup*>(1);
    EXPECT_EQ(OnMain([&] { return service->FindGroup("conf-1", found, 0); }), RT_ERROR_NOT_FOUND);
    EXPECT_EQ(found, nullptr);

    Destroy(other);
    EXPECT_FALSE(OnMain([&] { return service->IsTicking(); }));
    EXPECT_EQ(OnMain([&] { return service->GetGroupCount(); }), 0u);

    // A destroyed id can be created again, and the tick comes back with it.
    ISDGroup* renewed = Create("conf-1", &first);
    EXPECT_EQ(first, RT_OK);
    EXPECT_TRUE(OnMain([&] { return service->IsTicking(); }));
    Destroy(renewed);
}

TEST_F(SDServiceTest, ListeningRefusesBadAddressesAndStartsAgainAfterAStop) {
    CSDService* service = Service();
    struct Case {
        TransportAddress address;
        int result;
    } refused[] = {
        {TransportAddress("", 4000, NET_PROTOCOL_TCP), RT_ERROR_INVALID_ARG},
        {TransportAddress("127.0.0.1", 0, NET_PROTOCOL_TCP), RT_ERROR_INVALID_ARG},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(OnMain([&] { return service->StartP2P(c.address); }), c.result);
        EXPECT_EQ(OnMain([&] { return service->IsSupportP2P(); }), 0);
    }

    TransportAddress at = StartListening();
    ASSERT_NE(at.m_wPort, 0);
    EXPECT_EQ(at.m_strHost, CRtString("127.0.0.1"));
    EXPECT_EQ(at.m_nType, NET_PROTOCOL_TCP);
    EXPECT_EQ(OnMain([&] { return service->IsSupportP2P(); }), 1);
    EXPECT_EQ(OnMain([&] { return service->StartP2P(at); }), RT_ERROR_INVALID_STATE);

    OnMainVoid([&] { service->StoppP2P(); });
    EXPECT_EQ(OnMain([&] { return service->IsSupportP2P(); }), 0);
    // The last address stays readable after the stop.
    EXPECT_EQ(OnMain([&] { return service->GetLocalAddress().m_wPort; }), at.m_wPort);
    EXPECT_NE(StartListening().m_wPort, 0);
}

TEST_F(SDServiceTest, AcceptedPeersWaitAsTemporaryLinksUpToTheLimit) {
    CSDService* service = Service();
    TransportAddress at = StartListening();
    ASSERT_NE(at.m_wPort, 0);

    Peer first;
    first.Connect(at);
    ASSERT_TRUE(first.WaitConnected());
    ASSERT_TRUE(threadtest::WaitUntil(
        [&] { return OnMain([&] { return service->GetTmpUserCount(); }) == 1; }));
    const unsigned short live = OnMain([&] { return service->GetP2PCount(); });
    EXPECT_GE(live, 1);

    // 30 live links besides those waiting to authenticate still admit one more; above 30 a
    // newcomer is closed and kept nowhere.
    const int toLimit = CSDService::MAX_P2P_LINKS - live + 1;
    OnMainVoid([&] {
        for (int i = 0; i < toLimit; ++i) service->Incp2pUser();
    });
    Peer admitted;
    admitted.Connect(at);
    ASSERT_TRUE(threadtest::WaitUntil(
        [&] { return OnMain([&] { return service->GetTmpUserCount(); }) == 2; }));
    EXPECT_EQ(OnMain([&] { return service->GetP2PCount(); }), CSDService::MAX_P2P_LINKS + 2);
    OnMainVoid([&] { service->Incp2pUser(); });

    LogCapture log;
    Peer refused;
    refused.Connect(at);
    EXPECT_TRUE(refused.WaitClosed() || !refused.WaitConnected() || refused.WaitClosed());
    EXPECT_TRUE(threadtest::WaitUntil([&] {
        return log.InfoHas("CSDService::OnConnectionReady, reach max p2p connection. maxp2p=30") ||
               log.ErrorHas("CSDService::OnConnectionReady, reach max p2p connection. maxp2p=30");
    }));
    EXPECT_EQ(OnMain([&] { return service->GetTmpUserCount(); }), 2u);
    OnMainVoid([&] {
        for (int i = 0; i <= toLimit; ++i) service->Decp2pUser();
    });

    // Stopping ends every waiting link, and their peers see it.
    OnMainVoid([&] { service->StoppP2P(); });
    EXPECT_EQ(OnMain([&] { return service->GetTmpUserCount(); }), 0u);
    EXPECT_TRUE(first.WaitClosed());
    EXPECT_TRUE(admitted.WaitClosed());
    EXPECT_TRUE(
        threadtest::WaitUntil([&] { return OnMain([&] { return service->GetP2PCount(); }) == 0; }));
}

// Forty connections that never authenticate take none of the places of authenticated peers:
// beyond their own bound each newcomer closes the one that has waited longest, and a genuine
// peer is answered while they hold on and after they have gone.
TEST_F(SDServiceTest, ASilentFloodTakesNoPlaceOfAGenuinePeer) {
    CSDService* service = Service();
    ISDGroup* group = Create("conf-flood");
    const CBrenSID self(9u << 24 | 1u << 8);
    OnMainVoid([&] { static_cast<CSDCliGroup*>(group)->SetNodeID(self); });
    TransportAddress at = StartListening();
    ASSERT_NE(at.m_wPort, 0);
    const size_t bound = OnMain([&] { return service->GetTmpUserLimit(); });
    ASSERT_LT(bound, 40u);
    auto authenticate = [&](Peer& aPeer, unsigned int aId) {
        aPeer.Connect(at);
        if (!aPeer.WaitConnected()) return false;
        aPeer.Send(CSDNodeAuthRqst(CBrenSID(aId), self, CSDGroupInfo("conf-flood"),
                                   TransportAddress("127.0.0.1", 7100, NET_PROTOCOL_TCP), 100));
        return aPeer.WaitAuthAnswered();
    };
    LogCapture log;
    std::vector<std::unique_ptr<Peer>> flood;
    for (int i = 0; i < 40; ++i) {
        flood.emplace_back(new Peer);
        flood.back()->Connect(at);
    }
    auto closed = [&] {
        size_t count = 0;
        for (auto& peer : flood) count += peer->IsClosed() ? 1 : 0;
        return count;
    };
    // Every one of them has been taken in or closed.
    ASSERT_TRUE(threadtest::WaitUntil([&] {
        return closed() + OnMain([&] { return service->GetTmpUserCount(); }) == flood.size();
    }));
    Peer during;
    EXPECT_TRUE(authenticate(during, 9u << 24 | 2u << 8));
    EXPECT_FALSE(during.IsClosed());
    EXPECT_EQ(OnMain([&] { return service->GetTmpUserCount(); }), bound - 1);
    EXPECT_TRUE(threadtest::WaitUntil([&] { return closed() == flood.size() - bound + 1; }));
    EXPECT_FALSE(log.InfoHas("reach max p2p connection"));

    flood.clear();
    ASSERT_TRUE(threadtest::WaitUntil(
        [&] { return OnMain([&] { return service->GetTmpUserCount(); }) == 0; }));
    Peer after;
    EXPECT_TRUE(authenticate(after, 9u << 24 | 3u << 8));
    EXPECT_FALSE(during.IsClosed());
    Destroy(group);
    EXPECT_TRUE(during.WaitClosed());
}

TEST_F(SDServiceTest, APeerThatNeverAuthenticatesIsDroppedSoon) {
    CSDService* service = Service();
    ISDGroup* group = Create("conf-tick");  // the tick runs while a group exists
    TransportAddress at = StartListening();
    ASSERT_NE(at.m_wPort, 0);
    Peer silent;
    silent.Connect(at);
    ASSERT_TRUE(silent.WaitConnected());
    ASSERT_TRUE(threadtest::WaitUntil(
        [&] { return OnMain([&] { return service->GetTmpUserCount(); }) == 1; }));

    Advance(CSDCliUser::UNAUTHENTICATED_TIMEOUT_MS / 2);
    EXPECT_EQ(OnMain([&] { return service->GetTmpUserCount(); }), 1u);
    Advance(CSDCliUser::UNAUTHENTICATED_TIMEOUT_MS / 2 + 2 * CSDService::TICK_MS);
    EXPECT_EQ(OnMain([&] { return service->GetTmpUserCount(); }), 0u);
    EXPECT_TRUE(silent.WaitClosed());
    Destroy(group);
}

// A peer that names no group of this client, or a group with an id the server never named,
// leaves the temporary list at once instead of holding a place for the full idle time.
TEST_F(SDServiceTest, APeerRefusedAtItsAuthenticationLeavesAtOnce) {
    CSDService* service = Service();
    ISDGroup* group = Create("conf-auth");
    TransportAddress at = StartListening();
    ASSERT_NE(at.m_wPort, 0);
    const CSDGroupInfo groups[] = {CSDGroupInfo("no-such-conf"), CSDGroupInfo("conf-auth")};
    for (const CSDGroupInfo& info : groups) {
        Peer stranger;
        stranger.Connect(at);
        ASSERT_TRUE(stranger.WaitConnected());
        ASSERT_TRUE(threadtest::WaitUntil(
            [&] { return OnMain([&] { return service->GetTmpUserCount(); }) == 1; }));
        stranger.Send(CSDNodeAuthRqst(CBrenSID(0x0a000101), CBrenSID(), info,
                                      TransportAddress("127.0.0.1", 1, NET_PROTOCOL_TCP), 100));
        EXPECT_TRUE(stranger.WaitClosed()) << info.m_groupID;
        EXPECT_EQ(OnMain([&] { return service->GetTmpUserCount(); }), 0u) << info.m_groupID;
    }
    EXPECT_TRUE(
        threadtest::WaitUntil([&] { return OnMain([&] { return service->GetP2PCount(); }) == 0; }));
    Destroy(group);
}

TEST_F(SDServiceTest, StatisticsComeEvery1201TicksWithALinePerGroup) {
    ISDGroup* one = Create("conf-a");
    ISDGroup* two = Create("conf-b");
    LogCapture log;
    Advance((CSDService::STATISTICS_TICKS + 1) * CSDService::TICK_MS);
    const std::string info = log.Info();
    size_t dumps = 0;
    for (size_t at = info.find("CSDService::DumpStatisticsInfo, share [grp=2] [user=0]");
         at != std::string::npos;
         at = info.find("CSDService::DumpStatisticsInfo, share [grp=2]", at + 1))
        ++dumps;
    EXPECT_EQ(dumps, 1u);
    EXPECT_NE(info.find("[msgblock c-"), std::string::npos);
    Destroy(one);
    Destroy(two);
}

TEST_F(SDServiceTest, StopServiceEndsEverythingAndALaterGroupHasACacheAgain) {
    CSDService* service = Service();
    ISDGroup* group = Create("conf-stop");
    ASSERT_NE(StartListening().m_wPort, 0);
    LogCapture log;
    OnMainVoid([&] { service->StopService(); });
    EXPECT_EQ(OnMain([&] { return service->GetGroupCount(); }), 0u);
    EXPECT_EQ(OnMain([&] { return service->IsSupportP2P(); }), 0);
    EXPECT_TRUE(log.InfoHas("CFileManager::UnInitialize, End."));
    // The conference still holds its reference; destroying a group the table no longer has
    // only says so.
    Destroy(group);

    LogCapture again;
    ISDGroup* later = Create("conf-later");
    EXPECT_TRUE(again.InfoHas("CFileManager::Initialize"));
    Destroy(later);
}

// The conferences ask ISDService::Instance() where they need the service: with the maker named
// they get this service, made on that thread; a service a test installs still goes first.
TEST_F(SDServiceTest, TheMakerGivesTheConferencesThisServiceUnlessOneIsInstalled) {
    CSDService* service = Service();
    ISDService::SetMaker(&CSDService::Make);
    EXPECT_EQ(OnMain([] { return ISDService::Instance(); }), static_cast<ISDService*>(service));
    {
        FakeSDService fake;
        EXPECT_EQ(OnMain([] { return ISDService::Instance(); }), static_cast<ISDService*>(&fake));
    }
    EXPECT_EQ(OnMain([] { return ISDService::Instance(); }), static_cast<ISDService*>(service));
    ISDService::SetMaker(nullptr);
}

}  // namespace

// The transport thread proxy between a user task thread and the network thread: over a scripted
// transport for the exact send and callback rules, and over a real TCP transport on loopback for
// order, flow control and the end of the connection.
#include "util/network/RtTransportThreadProxy.h"

#include <gtest/gtest.h>

#include <deque>

#include "support/LogCapture.h"
#include "support/NetworkHold.h"
#include "support/NetworkTestUtil.h"
#include "util/framework/RtThreadTask.h"
#include "util/network/RtTransportTcp.h"

using namespace nettest;

namespace {

// A user task thread with an event and a timer queue for the length of a test.
class UserThread {
public:
    UserThread() {
        CRtThreadManager::Instance()->CreateUserTaskThread(m_pThread, CRtThreadManager::TF_JOINABLE,
                                                           1);
    }
    ~UserThread() {
        m_pThread->Stop(nullptr);
        m_pThread->Join();
        m_pThread->Destory(0);
    }
    CRtThread* Get() const { return m_pThread; }
    void Run(std::function<void()> aFn) { threadtest::RunOn(m_pThread->GetEventQueue(), aFn); }

private:
    CRtThread* m_pThread = nullptr;
};

// Answers sends from a script (RT_OK once the script is used up) and records what it was given.
class ScriptedTransport : public IRtTransport {
public:
    struct Sent {
        std::string bytes;
        int needAck;
        bool onNetwork;
    };
    uint32_t AddReference() override { return ++m_nRefs; }
    uint32_t ReleaseReference() override { return --m_nRefs; }
    RtResult OpenWithSink(IRtTransportSink* aSink) override {
        sink = aSink;
        return RT_OK;
    }
    IRtTransportSink* GetSink() override { return sink; }
    RtResult SendData(CRtMessageBlock& aData, int, int aHandOver, DataPriority,
                      int aNeedAck) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        int rv = RT_OK;
        if (!script.empty()) {
            rv = script.front();
            script.pop_front();
        }
        if (rv == RT_OK) {
            sent.push_back(
                {aData.FlattenChained(), aNeedAck,
                 CRtThreadManager::IsEqualCurrentThread(NetworkThread()->GetThreadId())});
            if (aHandOver) aData.DestroyChained();
        }
        return rv;
    }
    RtResult SendData(CRtMessageBlock& aData, RtRudpReliability aReliability, int aResendLimit, int,
                      int, DataPriority aPriority, unsigned char aChannel) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        reliable.push_back(
            {aData.FlattenChained(),
             aReliability * 1000000 + (aResendLimit + 1) * 1000 + aPriority * 100 + aChannel,
             pthread_equal(pthread_self(), NetworkThread()->GetThreadId()) != 0});
        return RT_OK;
    }
    RtResult SetOption(unsigned, void*) override { return RT_OK; }
    RtResult GetOption(unsigned aCommand, void* aArg) override {
        if (aCommand != RT_OPT_TRANSPORT_TYPE) return RT_ERROR_INVALID_ARG;
        *static_cast<uint32_t*>(aArg) = 77;
        return RT_OK;
    }
    RtResult Disconnect(int aReason) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        disconnects.push_back(aReason);
        sink = nullptr;
        return RT_OK;
    }

    std::vector<Sent> Sends() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return sent;
    }
    std::vector<int> Disconnects() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return disconnects;
    }
    int Refs() const { return m_nRefs; }

    IRtTransportSink* sink = nullptr;
    std::deque<int> script;
    std::vector<Sent> sent;
    std::vector<Sent> reliable;  // the needAck field packs reliability, limit, priority, channel
    std::vector<int> disconnects;

private:
    std::mutex m_Mutex;
    std::atomic<int> m_nRefs{0};
};

// Remembers the thread of its deletion.
class WatchedProxy : public CRtTransportThreadProxy {
public:
    WatchedProxy(IRtTransport* aTransport, CRtThread* aUser, uint32_t aType,
                 std::atomic<bool>* aDeletedOnNetwork)
        : CRtTransportThreadProxy(aTransport, NetworkThread(), aUser, aType),
          m_pDeletedOnNetwork(aDeletedOnNetwork) {}
    ~WatchedProxy() override {
        *m_pDeletedOnNetwork =
            CRtThreadManager::IsEqualCurrentThread(NetworkThread()->GetThreadId());
    }

private:
    std::atomic<bool>* m_pDeletedOnNetwork;
};

class ThreadProxyTest : public ::testing::Test {
protected:
    // A proxy over aTransport, made and opened on the network thread as the acceptor and
    // connector proxies do, with the user's sink set on the user thread.
    void MakeProxy(IRtTransport* aTransport, uint32_t aType) {
        OnNetwork([&] {
            proxy = new WatchedProxy(aTransport, user.Get(), aType, &deletedOnNetwork);
            aTransport->OpenWithSink(proxy.Get());
        });
        user.Run([&] { proxy->OpenWithSink(&sink); });
    }
    void TearDown() override {
        if (!proxy.Get()) return;
        user.Run([&] { proxy->Disconnect(0); });
        proxy = nullptr;
        EXPECT_TRUE(WaitDeleted());
    }
    // The watched destructor runs first: one more network turn lets the proxy's own finish.
    bool WaitDeleted() {
        bool deleted = WaitUntil([&] { return deletedOnNetwork.load(); });
        OnNetwork([] {});
        return deleted;
    }
    int UserSend(const std::string& aBytes, int aHandOver = 0) {
        int rv = -1;
        user.Run([&] {
            CRtMessageBlock block(static_cast<unsigned>(aBytes.size()), aBytes.data(), 0,
                                  static_cast<unsigned>(aBytes.size()));
            rv = proxy->SendData(block, 1, aHandOver, IRtTransport::DP_MEDIUM, 1);
        });
        user.Run([] {});  // the turn that sent it has handed it to the network thread
        return rv;
    }
    // The transport's OnSend, as a writable socket would give it.
    void TransportWritable() {
        OnNetwork([&] { proxy->OnSend(nullptr, nullptr); });
    }

    UserThread user;
    RecordingSink sink;
    ScriptedTransport transport;  // outlives the proxy, which TearDown ends
    CRtAutoPtr<CRtTransportThreadProxy> proxy;
    std::atomic<bool> deletedOnNetwork{false};
};

TEST_F(ThreadProxyTest, UserSendsReachTheTransportOnTheNetworkThreadInOrder) {
    MakeProxy(&transport, RT_CONNECTION_TYPE_TCP);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(RT_OK, UserSend(std::to_string(i)));
    ASSERT_TRUE(WaitUntil([&] { return transport.Sends().size() == 50; }));
    std::vector<ScriptedTransport::Sent> sent = transport.Sends();
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(std::to_string(i), sent[i].bytes);
        EXPECT_TRUE(sent[i].onNetwork);
        EXPECT_EQ(1, sent[i].needAck);
    }
}

TEST_F(ThreadProxyTest, WouldBlockOnTheNetworkSideThenOneOnSendForTheUserWhoWaited) {
    transport.script = {RT_ERROR_PARTIAL_DATA};
    MakeProxy(&transport, RT_CONNECTION_TYPE_TCP);
    EXPECT_EQ(RT_OK, UserSend("first"));  // buffered on the network thread, user not told
    OnNetwork([] {});
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, UserSend("second"));  // the buffer holds data
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, UserSend("third"));   // until OnSend
    TransportWritable();
    ASSERT_TRUE(WaitUntil([&] { return sink.Sends() == 1; }));
    EXPECT_TRUE(sink.AllOn(user.Get()->GetThreadId()));
    ASSERT_EQ(1u, transport.Sends().size());
    EXPECT_EQ("first", transport.Sends()[0].bytes);
    EXPECT_EQ(RT_OK, UserSend("second"));
    ASSERT_TRUE(WaitUntil([&] { return transport.Sends().size() == 2; }));
    TransportWritable();  // a drain with nobody waiting tells nobody
    user.Run([] {});
    EXPECT_EQ(1, sink.Sends());
}

TEST_F(ThreadProxyTest, UserWhoNeverGotWouldBlockGetsNoOnSend) {
    transport.script = {RT_ERROR_PARTIAL_DATA};
    MakeProxy(&transport, RT_CONNECTION_TYPE_TCP);
    EXPECT_EQ(RT_OK, UserSend("buffered"));
    OnNetwork([] {});
    TransportWritable();
    ASSERT_TRUE(WaitUntil([&] { return transport.Sends().size() == 1; }));
    user.Run([] {});
    EXPECT_EQ(0, sink.Sends());
}

TEST_F(ThreadProxyTest, SendWithoutHandOverLeavesTheCallersChainAlone) {
    MakeProxy(&transport, RT_CONNECTION_TYPE_TCP);
    unsigned before = 0, after = 0;
    int rv = -1;
    user.Run([&] {
        CRtMessageBlock* chain = MakeChain({"ab", "cd"});
        before = chain->GetChainedLength();
        rv = proxy->SendData(*chain, 1, 0, IRtTransport::DP_MEDIUM, 0);
        after = chain->GetChainedLength();
        chain->DestroyChained();
    });
    EXPECT_EQ(RT_OK, rv);
    EXPECT_EQ(before, after);
    ASSERT_TRUE(WaitUntil([&] { return transport.Sends().size() == 1; }));
    EXPECT_EQ("abcd", transport.Sends()[0].bytes);
}

TEST_F(ThreadProxyTest, ReliableUdpSendsGoStraightThroughOnTheCallersThread) {
    MakeProxy(&transport, RT_CONNECTION_TYPE_RUDP);
    EXPECT_EQ(RT_OK, UserSend("rudp"));
    user.Run([&] {
        CRtMessageBlock block(1, "x", 0, 1);
        proxy->SendData(block, RT_RUDP_UNRELIABLE, 3, 1, 0, IRtTransport::DP_HIGH, 7);
    });
    ASSERT_EQ(2u, transport.reliable.size());
    EXPECT_EQ("rudp", transport.reliable[0].bytes);
    EXPECT_EQ(4 * 1000000 + 0 * 1000 + 2 * 100 + 0, transport.reliable[0].needAck);
    EXPECT_FALSE(transport.reliable[0].onNetwork);
    EXPECT_EQ(0 * 1000000 + 4 * 1000 + 0 * 100 + 7, transport.reliable[1].needAck);
    EXPECT_TRUE(transport.Sends().empty());
}

// As on any other transport: a reliable TCP connection below keeps such data until the peer
// acknowledges it, and resends it on a new link.
TEST_F(ThreadProxyTest, ReliabilityFormOnAPlainTransportSendsWithAck) {
    MakeProxy(&transport, RT_CONNECTION_TYPE_TCP);
    user.Run([&] {
        CRtMessageBlock block(2, "ok", 0, 2);
        proxy->SendData(block, RT_RUDP_RELIABLE, 5, 1, 0, IRtTransport::DP_LOW, 3);
    });
    ASSERT_TRUE(WaitUntil([&] { return transport.Sends().size() == 1; }));
    EXPECT_EQ(1, transport.Sends()[0].needAck);
    EXPECT_TRUE(transport.reliable.empty());
}

TEST_F(ThreadProxyTest, OptionsPassThroughAndLowerTransportCanBeDropped) {
    MakeProxy(&transport, RT_CONNECTION_TYPE_TCP);
    uint32_t type = 0;
    IRtTransport* lower = nullptr;
    int typeRv = -1, lowerRv = -1, dropRv = -1, afterRv = -1, setAfterRv = -1;
    LogCapture log;
    user.Run([&] {
        typeRv = proxy->GetOption(RT_OPT_TRANSPORT_TYPE, &type);
        lowerRv = proxy->GetOption(RT_OPT_LOWER_TRANSPORT, &lower);
        dropRv = proxy->SetOption(RT_OPT_LOWER_TRANSPORT, nullptr);
        afterRv = proxy->GetOption(RT_OPT_TRANSPORT_TYPE, &type);
        int value = 1;
        setAfterRv = proxy->SetOption(RT_OPT_TRANSPORT_KEEPALIVE, &value);
    });
    EXPECT_EQ(RT_OK, typeRv);
    EXPECT_EQ(RT_OK, lowerRv);
    EXPECT_EQ(&transport, lower);
    EXPECT_EQ(RT_OK, dropRv);
    EXPECT_EQ(RT_ERROR_NULL_POINTER, afterRv);
    EXPECT_EQ(RT_ERROR_NULL_POINTER, setAfterRv);
    EXPECT_EQ(RT_ERROR_NOT_AVAILABLE, UserSend("gone"));
    EXPECT_EQ(0, transport.Refs());  // released, on the network thread
    EXPECT_TRUE(log.InfoHas("CRtTransportThreadProxy::SetOption, RT_OPT_LOWER_TRANSPORT arg="));
}

TEST_F(ThreadProxyTest, NullSinkIsRefused) {
    MakeProxy(&transport, RT_CONNECTION_TYPE_TCP);
    int rv = -1;
    user.Run([&] { rv = proxy->OpenWithSink(nullptr); });
    EXPECT_EQ(RT_ERROR_INVALID_ARG, rv);
}

TEST_F(ThreadProxyTest, LastReleaseOnTheUserThreadDeletesOnTheNetworkThreadAndDisconnects) {
    MakeProxy(&transport, RT_CONNECTION_TYPE_TCP);
    user.Run([&] { proxy = nullptr; });
    ASSERT_TRUE(WaitDeleted());
    EXPECT_EQ(std::vector<int>{0}, transport.Disconnects());
    EXPECT_EQ(0, transport.Refs());
}

// A callback that comes after the user let go takes no reference: the dying proxy stays dying.
TEST_F(ThreadProxyTest, CallbacksAfterTheLastReleaseAreDropped) {
    MakeProxy(&transport, RT_CONNECTION_TYPE_TCP);
    OnNetwork([&] {
        CRtTransportThreadProxy* raw = proxy.Get();
        proxy = nullptr;  // from here the deletion is only a timer turn away
        CRtMessageBlock block(4, "late", 0, 4);
        raw->OnReceive(block, &transport, nullptr);
        raw->OnDisconnect(RT_ERROR_NETWORK_SOCKET_ERROR, &transport);
    });
    ASSERT_TRUE(WaitDeleted());
    user.Run([] {});
    EXPECT_EQ(0, sink.Receives());
    EXPECT_TRUE(sink.Reasons().empty());
}

// A block the network side received while the user thread was busy waits in the user queue;
// the user disconnects in that turn and may let its sink go as soon as Disconnect returns.
TEST_F(ThreadProxyTest, ReceiveQueuedBeforeTheUsersDisconnectReachesNobodyAfterIt) {
    MakeProxy(&transport, RT_CONNECTION_TYPE_TCP);
    auto receive = [&](const char* aBytes) {
        CRtMessageBlock block(4, aBytes, 0, 4);
        proxy->OnReceive(block, &transport, nullptr);
    };
    OnNetwork([&] { receive("seen"); });
    ASSERT_TRUE(WaitUntil([&] { return sink.Receives() == 1; }));
    user.Run([&] {
        OnNetwork([&] { receive("late"); });  // queued behind this turn
        proxy->Disconnect(0);
    });
    user.Run([] {});
    EXPECT_EQ(1, sink.Receives());
    EXPECT_EQ("seen", sink.Received());
}

class ThreadProxyTcpTest : public ThreadProxyTest {
protected:
    void SetUp() override {
        ASSERT_GE(pair.local, 0);
        OnNetwork([&] {
            tcp = new CRtTransportTcp(NetworkReactor());
            tcp->GetPeer().SetHandle(pair.local);
            tcp->GetPeer().Enable(RT_IPC_SAP::NON_BLOCK);
        });
        MakeProxy(tcp.Get(), RT_CONNECTION_TYPE_TCP);
    }
    void TearDown() override {
        ThreadProxyTest::TearDown();
        OnNetwork([&] { tcp = nullptr; });
    }

    TcpPair pair;
    CRtAutoPtr<CRtTransportTcp> tcp;
};

TEST_F(ThreadProxyTcpTest, ReceivedDataThenThePeersCloseReachTheUserThreadInOrder) {
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        std::string piece = Pattern(100 + i, i);
        pair.WritePeer(piece);
        expected += piece;
    }
    pair.ClosePeer();
    ASSERT_TRUE(WaitUntil([&] { return sink.Reasons().size() == 1; }));
    EXPECT_EQ(expected, sink.Received());  // everything before the close
    EXPECT_EQ(RT_ERROR_NETWORK_SOCKET_ERROR, sink.Reasons()[0]);
    EXPECT_TRUE(sink.AllOn(user.Get()->GetThreadId()));
    EXPECT_EQ(RT_ERROR_NOT_AVAILABLE, UserSend("after"));
}

TEST_F(ThreadProxyTcpTest, SendsBeforeDisconnectReachThePeerAndNothingComesAfter) {
    std::string expected;
    user.Run([&] {
        for (int i = 0; i < 100; ++i) {
            std::string piece = Pattern(300, i);
            CRtMessageBlock block(static_cast<unsigned>(piece.size()), piece.data(), 0,
                                  static_cast<unsigned>(piece.size()));
            if (proxy->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 0) == RT_OK)
                expected += piece;
        }
        proxy->Disconnect(0);
    });
    EXPECT_EQ(30000u, expected.size());
    EXPECT_EQ(expected, pair.ReadPeer(expected.size() + 1));  // then the end of the stream
    pair.WritePeer("ignored");
    OnNetwork([] {});
    user.Run([] {});
    EXPECT_EQ(0, sink.Receives());
    EXPECT_TRUE(sink.Reasons().empty());
}

// A user that honours RT_ERROR_PARTIAL_DATA streams more than the sockets hold, one OnSend per
// blocked episode. The proxy refuses only once the network side holds what the sockets did not
// take, so the user sends in bursts and starts the next only after the network thread has taken
// the last: a starved network thread then delays the refusal instead of letting the user queue
// the whole stream unrefused.
TEST_F(ThreadProxyTcpTest, StreamWithFlowControlArrivesWhole) {
    const size_t kChunk = 64 * 1024, kChunks = 128, kBurst = 4;
    // A small, fixed receive buffer: the 8 MB cannot all fit in the sockets, which a reader
    // that keeps up and buffers that grow could otherwise let happen.
    int small = 64 * 1024;
    ASSERT_EQ(0, setsockopt(pair.peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small)));
    std::atomic<int> blocked{0};
    std::atomic<size_t> next{0};
    std::function<void()> pump;
    // A turn's sends reach the network thread when the turn ends, ahead of this hop across and
    // back.
    auto pumpOnceTheNetworkHasTakenThem = [&] {
        user.Get()->GetEventQueue()->PostEvent(threadtest::MakeEvent([&] {
            NetworkThread()->GetEventQueue()->PostEvent(threadtest::MakeEvent([&] {
                user.Get()->GetEventQueue()->PostEvent(threadtest::MakeEvent([&] { pump(); }));
            }));
        }));
    };
    pump = [&] {
        for (size_t i = 0; i < kBurst && next < kChunks; ++i) {
            std::string piece = Pattern(kChunk, static_cast<unsigned>(next.load()));
            CRtMessageBlock block(kChunk, piece.data(), 0, kChunk);
            int rv = proxy->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 0);
            if (rv == RT_ERROR_PARTIAL_DATA) {
                ++blocked;
                return;  // resumed by OnSend
            }
            ASSERT_EQ(RT_OK, rv);
            ++next;
        }
        if (next < kChunks) pumpOnceTheNetworkHasTakenThem();
    };
    user.Run([&] { sink.onSend = [&](IRtTransport*) { pump(); }; });
    {
        // The network thread does not run while the user starts, as on a machine that starves
        // it: all the user has sent waits for it.
        NetworkHold starved;
        user.Run(pump);
    }
    // Nothing is read until the user has been held back once, which takes as many bursts as
    // the sockets hold.
    ASSERT_TRUE(WaitWhileProgressing([&] { return blocked > 0; }, [&] { return next.load(); }))
        << "sent " << next.load() << " of " << kChunks;
    std::string expected;
    for (size_t i = 0; i < kChunks; ++i) expected += Pattern(kChunk, static_cast<unsigned>(i));
    std::string got = pair.ReadPeer(expected.size());
    EXPECT_TRUE(got == expected) << got.size() << " of " << expected.size();
    user.Run([] {});
    EXPECT_GT(blocked.load(), 0);
    EXPECT_EQ(blocked.load(), sink.Sends());
}

// The user's Disconnect between the network side's report and its delivery wins: the sink
// hears nothing and the late delivery is logged.
TEST_F(ThreadProxyTcpTest, UserDisconnectBeforeTheLossIsDeliveredSuppressesIt) {
    LogCapture log;
    user.Run([&] {
        pair.ClosePeer();
        // The network thread drops the transport when it reports the loss.
        uint32_t type = 0;
        ASSERT_TRUE(WaitUntil([&] {
            return proxy->GetOption(RT_OPT_TRANSPORT_TYPE, &type) == RT_ERROR_NULL_POINTER;
        }));
        proxy->Disconnect(0);
    });
    user.Run([] {});
    EXPECT_TRUE(sink.Reasons().empty());
    EXPECT_TRUE(log.InfoHas("CEventOnDisconnect::OnEventFire, stopped. proxy="));
}

// What a held user thread and the test share; it outlives the thread.
struct HoldAtTheQueue {
    std::atomic<bool> armed{false};
    threadtest::Latch inside;         // the network thread is holding
    threadtest::Latch disconnecting;  // the user is in its Disconnect
    threadtest::Latch ended;          // the user thread has been destroyed
};

// A user task thread that, once armed, holds the network thread inside its first look at the
// user queue until the user disconnects and then until the thread has been destroyed, for a
// moment at most: a callback that got past the proxy's checks before the user's Disconnect then
// posts into a freed queue.
class HeldUserThread : public CRtThreadTask {
public:
    explicit HeldUserThread(HoldAtTheQueue* aHold) : m_pHold(aHold) {}
    IRtEventQueue* GetEventQueue() override {
        IRtEventQueue* queue = CRtThreadTask::GetEventQueue();
        HoldAtTheQueue* hold = m_pHold;  // this object may be gone when the hold ends
        if (CRtThreadManager::IsEqualCurrentThread(NetworkThread()->GetThreadId()) &&
            hold->armed.exchange(false)) {
            hold->inside.Open();
            if (hold->disconnecting.Wait()) hold->ended.Wait(std::chrono::milliseconds(2));
        }
        return queue;
    }

private:
    HoldAtTheQueue* m_pHold;
};

// The user disconnects and ends its thread at once while the network thread is posting a
// received block to it, in every round: nothing may reach the thread after the Disconnect.
TEST(ThreadProxyUserGone, ACallbackBeingPostedWhenTheUserDisconnectsAndEndsItsThreadReachesNobody) {
    const int kRounds = 1000;
    ScriptedTransport transport;  // outlives every proxy
    RecordingSink sink;
    for (int round = 0; round < kRounds; ++round) {
        HoldAtTheQueue hold;
        CRtThread* user = new HeldUserThread(&hold);
        ASSERT_EQ(RT_OK, user->Create(CRtThreadManager::Instance()->GetAndIncreamUserType(),
                                      CRtThreadManager::TF_JOINABLE));
        CRtAutoPtr<CRtTransportThreadProxy> proxy;
        OnNetwork([&] {
            proxy = new CRtTransportThreadProxy(&transport, NetworkThread(), user,
                                                RT_CONNECTION_TYPE_TCP);
            transport.OpenWithSink(proxy.Get());
        });
        threadtest::RunOn(user->GetEventQueue(), [&] { proxy->OpenWithSink(&sink); });

        hold.armed = true;
        CRtTransportThreadProxy* raw = proxy.Get();
        NetworkThread()->GetEventQueue()->PostEvent(threadtest::MakeEvent([raw, &transport] {
            CRtMessageBlock block(4, "late", 0, 4);
            raw->OnReceive(block, &transport, nullptr);
        }));
        ASSERT_TRUE(hold.inside.Wait());
        threadtest::RunOn(user->GetEventQueue(), [&] {
            hold.disconnecting.Open();
            proxy->Disconnect(0);
        });
        user->Stop(nullptr);
        user->Join();
        user->Destory(0);
        hold.ended.Open();

        ASSERT_EQ(RT_OK, OnNetwork([] {}));  // the held callback is over
        proxy = nullptr;
        ASSERT_EQ(RT_OK, OnNetwork([] {}));  // and the proxy deleted
    }
    EXPECT_EQ(0, sink.Receives());
    EXPECT_EQ(0, transport.Refs());
}

// The user disconnects and ends its thread before the network side hears of the loss, as a
// user that lets go at its end does: the late callbacks must ask the ended thread nothing.
TEST(ThreadProxyUserGone, CallbacksAfterTheUserDisconnectedAndEndedItsThreadAskNothingOfIt) {
    ScriptedTransport transport;
    RecordingSink sink;
    CRtThread* user = nullptr;
    ASSERT_EQ(RT_OK, CRtThreadManager::Instance()->CreateUserTaskThread(
                         user, CRtThreadManager::TF_JOINABLE, 1));
    CRtAutoPtr<CRtTransportThreadProxy> proxy;
    OnNetwork([&] {
        proxy =
            new CRtTransportThreadProxy(&transport, NetworkThread(), user, RT_CONNECTION_TYPE_TCP);
        transport.OpenWithSink(proxy.Get());
    });
    threadtest::RunOn(user->GetEventQueue(), [&] {
        proxy->OpenWithSink(&sink);
        proxy->Disconnect(0);
    });
    user->Stop(nullptr);
    user->Join();
    user->Destory(0);

    LogCapture log;
    OnNetwork([&] {
        CRtMessageBlock block(4, "late", 0, 4);
        proxy->OnReceive(block, &transport, nullptr);
        proxy->OnSend(&transport, nullptr);
        proxy->OnDisconnect(RT_ERROR_NETWORK_SOCKET_ERROR, &transport);
    });
    EXPECT_TRUE(
        log.InfoHas("CRtTransportThreadProxy::OnDisconnect, m_stoppedFlag=1 "
                    "m_userThread->IsStopped()=not asked"));
    proxy = nullptr;
    ASSERT_EQ(RT_OK, OnNetwork([] {}));
    EXPECT_EQ(0, sink.Receives());
    EXPECT_TRUE(sink.Reasons().empty());
}

}  // namespace

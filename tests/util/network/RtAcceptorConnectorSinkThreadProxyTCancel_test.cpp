// The thread proxies' way back to the user thread when the user cancels, stops or lets go while
// the network thread is reporting: each case is run thousands of times, with the user thread
// ended at once after the cancel, so that an indication still reaching it would touch a freed
// thread (which AddressSanitizer reports) or arrive where nobody waits for it.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/ConnectTestUtil.h"
#include "support/NetworkHold.h"
#include "util/framework/RtInetAddr.h"
#include "util/framework/RtThread.h"
#include "util/h/RtTimeValue.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtConnectionManager.h"

using conntest::ConnectRecorder;
using conntest::TaskThread;
using nettest::NetworkHold;

namespace {

const int kRounds = 2000;

// A listener whose backlog the test empties after every round, so that thousands of
// connections never fill it.
struct DrainedListener : conntest::RawListener {
    DrainedListener() { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }
    void Drain() {
        for (int client; (client = accept(fd, nullptr, nullptr)) >= 0;) close(client);
    }
};

// Spins for a few microseconds: a different distance between the start and the cancel in
// each round sweeps the cancel across the moment the connect completes.
void Spin(int aRound) {
    for (volatile int i = 0; i < (aRound % 64) * 50; ++i) {
    }
}

// Runs aOnUser on a new user thread and ends the thread.
void OnFreshThread(const std::function<void()>& aOnUser) {
    TaskThread task;
    ASSERT_TRUE(task.Get());
    task.Run(aOnUser);
}

struct ConnectCase {
    const char* name;
    bool refused;      // a closed port, else a listener that completes the handshake
    bool cancel;       // else the connector is only released
    bool holdNetwork;  // the network thread waits from just after the connect starts until
                       // the user thread has ended, then sees the outcome and the cancel at once
};

TEST(ThreadProxyUserThreadGate, AConnectCompletingAroundItsCancelReachesNobodyOnceTheThreadEnds) {
    const ConnectCase cases[] = {
        {"refused, cancelled", true, true, false},
        {"accepted, cancelled", false, true, false},
        {"accepted, released without a cancel", false, false, false},
        {"refused, cancelled while the network thread waits", true, true, true},
        {"accepted, released while the network thread waits", false, false, true},
    };
    for (const ConnectCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrainedListener listener;
        unsigned short port = c.refused ? conntest::ClosedPort() : listener.port;
        ConnectRecorder sink;
        sink.keep = false;
        for (int round = 0; round < kRounds / 4; ++round) {
            std::unique_ptr<NetworkHold> hold;
            OnFreshThread([&] {
                CRtAutoPtr<IRtConnector> connector;
                ASSERT_EQ(CRtConnectionManager::Instance()->CreateConnectionClient(
                              RT_CONNECTION_TYPE_TCP, connector.ParaOut()),
                          RT_OK);
                CRtTimeValue timeout(5);
                connector->AsycConnect(&sink, CRtInetAddr("127.0.0.1", port), &timeout);
                // Queued behind the start, so the connect is under way while it holds.
                if (c.holdNetwork) hold.reset(new NetworkHold);
                Spin(round);
                if (c.cancel) connector->CancelConnect();
            });
            hold.reset();
            ASSERT_EQ(nettest::OnNetwork([] {}), RT_OK);
            if (!c.refused) listener.Drain();
            if (HasFatalFailure()) return;
        }
        // The user thread cancels before it looks at its queue again.
        if (c.cancel) {
            EXPECT_EQ(sink.Count(), 0u);
        }
    }
}

// A real connector the network thread cannot make is reported at once, on the network thread,
// when the cancel and the end of the user thread are already behind it.
TEST(ThreadProxyUserThreadGate, AFailureToMakeTheRealConnectorAfterTheCancelReachesNobody) {
    ConnectRecorder sink;
    for (int round = 0; round < kRounds; ++round) {
        NetworkHold hold;
        OnFreshThread([&] {
            CRtAutoPtr<IRtConnector> connector;
            ASSERT_EQ(CRtConnectionManager::Instance()->CreateConnectionClient(
                          RT_CONNECTION_TYPE_SSL_DIRECT, connector.ParaOut()),
                      RT_OK);
            connector->AsycConnect(&sink, CRtInetAddr("127.0.0.1", 9));
            connector->CancelConnect();
        });
        hold.Release();
        ASSERT_EQ(nettest::OnNetwork([] {}), RT_OK);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(sink.Count(), 0u);
}

// Connections queued in the kernel are taken by the real acceptor after the user has stopped
// listening and ended its thread, but before the posted stop runs: the network thread wakes for
// a held event and the waiting connections at once, and handles the event first.
TEST(ThreadProxyUserThreadGate, ConnectionsAcceptedAfterStopListenReachNobodyOnceTheThreadEnds) {
    ConnectRecorder sink;
    sink.keep = false;
    int started = 0;
    for (int round = 0; round < kRounds / 4; ++round) {
        unsigned short port = FreeLoopbackPort();
        std::unique_ptr<TaskThread> task(new TaskThread);
        ASSERT_TRUE(task->Get());
        CRtAutoPtr<IRtAcceptor> acceptor;
        RtResult listened = -1;
        task->Run([&] {
            CRtConnectionManager::Instance()->CreateConnectionServer(RT_CONNECTION_TYPE_TCP,
                                                                     acceptor.ParaOut());
            listened = acceptor->StartListen(&sink, CRtInetAddr("127.0.0.1", port));
        });
        // Another test on the machine may have taken the port meanwhile.
        if (listened != RT_OK) {
            task->Run([&] { acceptor = nullptr; });
            continue;
        }
        ++started;
        int clients[2] = {-1, -1};
        size_t deliveredBeforeStop = 0;
        {
            NetworkHold first;
            for (int& client : clients) client = conntest::ConnectTo(port);
            NetworkHold second(false);
            first.Release();
            ASSERT_TRUE(second.WaitUntilInside());
            // What the network thread took before the held event came was delivered first.
            task->Run([&] {
                deliveredBeforeStop = sink.Count();
                acceptor->StopListen(0);
                acceptor = nullptr;
            });
            task.reset();
        }
        ASSERT_EQ(nettest::OnNetwork([] {}), RT_OK);
        EXPECT_EQ(sink.Count(), deliveredBeforeStop);
        for (int client : clients)
            if (client >= 0) close(client);
    }
    EXPECT_GT(started, 0);
}

}  // namespace

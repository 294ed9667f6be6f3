// The acceptor and connector thread proxies used from a task thread, the way code off the
// network thread uses them: StartListen waits until the socket listens, every outcome arrives on
// the calling thread with a transport usable there, and stops and cancels silence what comes
// after them.
#include <gtest/gtest.h>

#include "support/ConnectTestUtil.h"
#include "support/LogCapture.h"
#include "util/framework/RtInetAddr.h"
#include "util/framework/RtThread.h"
#include "util/h/RtTimeValue.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtConnectionManager.h"

using conntest::ConnectRecorder;

namespace {

class ThreadProxies : public testing::Test {
protected:
    ~ThreadProxies() override {
        // Proxies and their transports belong to the task thread.
        task.Run([&] {
            sink.ReleaseAll();
            acceptor = nullptr;
            connector = nullptr;
        });
        // The releases delete the proxies on the network thread; once that has run, nothing
        // there can post to the task thread any more, and what it already posted is drained.
        nettest::OnNetwork([] {});
        task.Run([] {});
    }
    pthread_t UserThread() { return task.Get()->GetThreadId(); }

    RtResult Listen(uint32_t aType, unsigned short aPort, IRtAcceptorConnectorSink* aSink) {
        RtResult rv = -1;
        task.Run([&] {
            if (!acceptor.Get())
                CRtConnectionManager::Instance()->CreateConnectionServer(aType, acceptor.ParaOut());
            rv = acceptor->StartListen(aSink, CRtInetAddr("127.0.0.1", aPort));
        });
        return rv;
    }
    void Connect(uint32_t aType, unsigned short aPort, bool aCancelAtOnce = false) {
        task.Run([&] {
            CRtConnectionManager::Instance()->CreateConnectionClient(aType, connector.ParaOut());
            CRtTimeValue timeout(5);
            connector->AsycConnect(&sink, CRtInetAddr("127.0.0.1", aPort), &timeout);
            if (aCancelAtOnce) connector->CancelConnect();
        });
    }
    bool NoneWithin(int aMilliseconds) {
        return !threadtest::WaitUntil([&] { return sink.Count() > 0; },
                                      std::chrono::milliseconds(aMilliseconds));
    }

    conntest::TaskThread task;
    ConnectRecorder sink;
    CRtAutoPtr<IRtAcceptor> acceptor;
    CRtAutoPtr<IRtConnector> connector;
};

TEST_F(ThreadProxies, StartListenReturnsListeningAndEachConnectionArrivesOnTheUserThread) {
    unsigned short port = FreeLoopbackPort();
    ASSERT_EQ(Listen(RT_CONNECTION_TYPE_TCP, port, &sink), RT_OK);
    int clients[3];
    for (int& client : clients) ASSERT_GE(client = conntest::ConnectTo(port), 0);
    ASSERT_TRUE(sink.WaitFor(3));
    for (size_t i = 0; i < 3; ++i) {
        ConnectRecorder::Indication got = sink.At(i);
        EXPECT_EQ(got.reason, RT_OK);
        EXPECT_TRUE(pthread_equal(got.thread, UserThread()));
        EXPECT_EQ(got.id, acceptor.Get());
        ASSERT_TRUE(got.transport);
        IRtTransport* lower = nullptr;
        task.Run([&] { got.transport->GetOption(RT_OPT_LOWER_TRANSPORT, &lower); });
        EXPECT_TRUE(lower);
        EXPECT_NE(lower, got.transport);
    }

    // Data sent on the user thread reaches the peer.
    task.Run([&] {
        CRtMessageBlock block(3, "abc", 0, 3);
        sink.At(0).transport->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 0);
    });
    char buffer[3] = {};
    EXPECT_EQ(recv(clients[0], buffer, 3, MSG_WAITALL), 3);
    for (int client : clients) close(client);
}

TEST_F(ThreadProxies, StartListenFailuresReachTheCaller) {
    conntest::RawListener busy;
    LogCapture log;
    EXPECT_EQ(Listen(RT_CONNECTION_TYPE_TCP, busy.port, &sink), RT_ERROR_NETWORK_SOCKET_ERROR);
    EXPECT_TRUE(log.InfoHas("CRtAcceptorThreadProxy::StartListen, SendEvent() failed."));
    EXPECT_EQ(Listen(RT_CONNECTION_TYPE_TCP, FreeLoopbackPort(), nullptr),
              RT_ERROR_INVALID_ARG);
    ASSERT_EQ(Listen(RT_CONNECTION_TYPE_TCP, FreeLoopbackPort(), &sink), RT_OK);
    EXPECT_EQ(Listen(RT_CONNECTION_TYPE_TCP, FreeLoopbackPort(), &sink),
              RT_ERROR_ALREADY_INITIALIZED);
    EXPECT_TRUE(log.ErrorHas("Assert failed: CRtStopFlag::IsFlagStopped()"));
}

TEST_F(ThreadProxies, WordTheNetworkThreadRefusesFailsStartListen) {
    LogCapture log;
    EXPECT_EQ(Listen(RT_CONNECTION_TYPE_TCP_WITH_PROXY, FreeLoopbackPort(), &sink),
              RT_ERROR_INVALID_ARG);
    EXPECT_TRUE(log.ErrorHas(
        "CEventStartListen::OnEventFire, can't create acceptor in the network thread. rv=10008"));
}

TEST_F(ThreadProxies, StopListenBeforeStartOrTwiceReturnsZero) {
    RtResult before = -1, first = -1, second = -1;
    task.Run([&] {
        CRtConnectionManager::Instance()->CreateConnectionServer(1, acceptor.ParaOut());
        before = acceptor->StopListen(0);
    });
    ASSERT_EQ(Listen(RT_CONNECTION_TYPE_TCP, FreeLoopbackPort(), &sink), RT_OK);
    task.Run([&] {
        first = acceptor->StopListen(0);
        second = acceptor->StopListen(0);
    });
    EXPECT_EQ(before, RT_OK);
    EXPECT_EQ(first, RT_OK);
    EXPECT_EQ(second, RT_OK);
}

// The connection is accepted on the network thread while the user thread is busy; StopListen
// runs before its indication does, which then closes the connection instead of delivering it.
TEST_F(ThreadProxies, ConnectionAcceptedJustBeforeStopListenIsClosedNotDelivered) {
    unsigned short port = FreeLoopbackPort();
    ASSERT_EQ(Listen(RT_CONNECTION_TYPE_TCP, port, &sink), RT_OK);
    LogCapture log;
    int client = -1;
    task.Run([&] {
        client = conntest::ConnectTo(port);
        threadtest::WaitUntil([&] { return log.InfoHas("CRtAcceptorTcp::OnInput, addr="); });
        acceptor->StopListen(0);
    });
    ASSERT_GE(client, 0);
    EXPECT_TRUE(conntest::PeerClosed(client));
    EXPECT_EQ(sink.Count(), 0u);
    EXPECT_TRUE(
        log.InfoHas("CRtAcceptorConnectorSinkThreadProxyT::CEventOnConnectIndication::OnEventFire, "
                    "stopped. m_pOwnerThreadProxy="));
    close(client);
}

TEST_F(ThreadProxies, ReleasingAListeningAcceptorOnTheUserThreadClosesItsSocket) {
    unsigned short port = FreeLoopbackPort();
    ASSERT_EQ(Listen(RT_CONNECTION_TYPE_TCP, port, &sink), RT_OK);
    task.Run([&] { acceptor = nullptr; });
    EXPECT_TRUE(threadtest::WaitUntil([&] {
        int client = conntest::ConnectTo(port);
        if (client >= 0) close(client);
        return client < 0;
    }));
}

TEST_F(ThreadProxies, ConnectSuccessArrivesOnTheUserThreadWithATransportProxy) {
    conntest::RawListener listener;
    Connect(RT_CONNECTION_TYPE_TCP, listener.port);
    ASSERT_TRUE(sink.WaitFor(1));
    ConnectRecorder::Indication got = sink.At(0);
    EXPECT_EQ(got.reason, RT_OK);
    EXPECT_TRUE(pthread_equal(got.thread, UserThread()));
    EXPECT_EQ(got.id, connector.Get());
    ASSERT_TRUE(got.transport);
    int accepted = listener.Accept();
    ASSERT_GE(accepted, 0);

    nettest::RecordingSink data;
    task.Run([&] { got.transport->OpenWithSink(&data); });
    (void)!send(accepted, "pong", 4, 0);
    EXPECT_TRUE(threadtest::WaitUntil([&] { return data.Received() == "pong"; }));
    EXPECT_TRUE(data.AllOn(UserThread()));
    EXPECT_EQ(sink.Count(), 1u);
    // The sink lives on this test's stack: nothing may reach it once the listener closes.
    task.Run([&] { got.transport->Disconnect(0); });
}

TEST_F(ThreadProxies, ConnectFailureArrivesWithTheRealConnectorsReason) {
    Connect(RT_CONNECTION_TYPE_TCP, conntest::ClosedPort());
    ASSERT_TRUE(sink.WaitFor(1));
    EXPECT_EQ(sink.At(0).reason, RT_ERROR_NETWORK_SOCKET_ERROR);
    EXPECT_EQ(sink.At(0).transport, nullptr);
    EXPECT_TRUE(pthread_equal(sink.At(0).thread, UserThread()));
}

// A real connector that cannot be made is reported like any failed attempt, so that a caller
// racing candidates counts it instead of waiting for ever.
TEST_F(ThreadProxies, ConnectorTheNetworkThreadCannotMakeIsReportedAsAFailure) {
    LogCapture log;
    Connect(RT_CONNECTION_TYPE_SSL_DIRECT, 443);
    ASSERT_TRUE(sink.WaitFor(1));
    EXPECT_EQ(sink.At(0).reason, RT_ERROR_INVALID_ARG);
    EXPECT_EQ(sink.At(0).transport, nullptr);
    EXPECT_TRUE(log.ErrorHas(
        "CEventAsycConnect::OnEventFire, can't create connector in the network thread. rv=10008"));
}

TEST_F(ThreadProxies, CancelRightAfterAsycConnectGivesNoIndication) {
    conntest::RawListener listener;
    Connect(RT_CONNECTION_TYPE_TCP, listener.port, true);
    EXPECT_TRUE(NoneWithin(300));
}

TEST_F(ThreadProxies, CancelBeforeAnyAttemptOrTwiceDoesNothing) {
    conntest::RawListener listener;
    RtResult before = -1;
    task.Run([&] {
        CRtConnectionManager::Instance()->CreateConnectionClient(1, connector.ParaOut());
        before = connector->CancelConnect();
    });
    EXPECT_EQ(before, RT_OK);
    Connect(RT_CONNECTION_TYPE_TCP, listener.port, true);
    task.Run([&] { connector->CancelConnect(); });
    EXPECT_TRUE(NoneWithin(200));
}

}  // namespace

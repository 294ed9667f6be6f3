// The direct connectors behind the connector wrapper, on the network thread with real loopback
// sockets: every attempt is reported exactly once and never from inside AsycConnect, with the
// reason the outcome calls for.
#include "util/network/RtConnectorWrapper.h"

#include <gtest/gtest.h>

#include "support/ConnectTestUtil.h"
#include "support/FakeResolver.h"
#include "support/LogCapture.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtTimeValue.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtConnectionManager.h"
#include "util/network/RtTransportTcp.h"

using conntest::ConnectRecorder;
using nettest::OnNetwork;

namespace {

// One attempt of a connector of the given kind, started on the network thread.
class Attempt {
public:
    explicit Attempt(uint32_t aType) {
        OnNetwork([&] {
            CRtConnectionManager::Instance()->CreateConnectionClient(aType, m_Connector.ParaOut());
        });
    }
    ~Attempt() {
        OnNetwork([&] {
            sink.ReleaseAll();
            m_Connector = nullptr;
        });
    }
    void Start(const CRtInetAddr& aPeer, CRtTimeValue* aTimeout = nullptr,
               CRtInetAddr* aLocal = nullptr) {
        CRtTimeValue timeout = aTimeout ? *aTimeout : CRtTimeValue();
        CRtInetAddr local = aLocal ? *aLocal : CRtInetAddr();
        OnNetwork([&] {
            sink.inside = true;
            m_Connector->AsycConnect(&sink, aPeer, aTimeout ? &timeout : nullptr,
                                     aLocal ? &local : nullptr);
            sink.inside = false;
        });
    }
    void Cancel() {
        OnNetwork([&] { m_Connector->CancelConnect(); });
    }
    // Cancelled in the same network-thread step, before any readiness can be seen.
    void StartAndCancel(const CRtInetAddr& aPeer) {
        OnNetwork([&] {
            m_Connector->AsycConnect(&sink, aPeer, nullptr, nullptr);
            m_Connector->CancelConnect();
        });
    }
    // Waits for the one indication and checks that it came alone and after AsycConnect.
    ConnectRecorder::Indication Outcome() {
        EXPECT_TRUE(sink.WaitFor(1));
        // A second report would arrive within a few loop turns.
        threadtest::WaitUntil([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_EQ(sink.Count(), 1u);
        ConnectRecorder::Indication indication = sink.At(0);
        EXPECT_FALSE(indication.duringCall);
        EXPECT_EQ(indication.id, m_Connector.Get());
        return indication;
    }

    ConnectRecorder sink;

private:
    CRtAutoPtr<IRtConnector> m_Connector;
};

TEST(ConnectorTcp, ConnectsToAListenerAndHandsOverTheConnectedTransport) {
    conntest::RawListener listener;
    Attempt attempt(RT_CONNECTION_TYPE_TCP);
    attempt.Start(CRtInetAddr("127.0.0.1", listener.port));
    ConnectRecorder::Indication outcome = attempt.Outcome();
    ASSERT_EQ(outcome.reason, RT_OK);
    ASSERT_TRUE(outcome.transport);
    int accepted = listener.Accept();
    ASSERT_GE(accepted, 0);

    // The transport carries the connected socket: bytes go through it to the listener's side.
    nettest::RecordingSink data;
    CRtInetAddr peer;
    OnNetwork([&] {
        outcome.transport->OpenWithSink(&data);
        outcome.transport->GetOption(RT_OPT_TRANSPORT_PEER_ADDR, &peer);
        CRtMessageBlock block(5, "hello", 0, 5);
        outcome.transport->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 0);
    });
    EXPECT_EQ(peer.GetPort(), listener.port);
    char buffer[5] = {};
    EXPECT_EQ(recv(accepted, buffer, 5, MSG_WAITALL), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    (void)!send(accepted, "back", 4, 0);
    EXPECT_TRUE(threadtest::WaitUntil([&] { return data.Received() == "back"; }));
}

TEST(ConnectorTcp, RefusedPeerIsReportedAsASocketFailure) {
    Attempt attempt(RT_CONNECTION_TYPE_TCP);
    attempt.Start(CRtInetAddr("127.0.0.1", conntest::ClosedPort()));
    ConnectRecorder::Indication outcome = attempt.Outcome();
    EXPECT_EQ(outcome.reason, RT_ERROR_NETWORK_SOCKET_ERROR);
    EXPECT_EQ(outcome.transport, nullptr);
}

// A bind that fails is a connect that fails at once: reported at the next timer check.
TEST(ConnectorTcp, LocalAddressInUseFailsAtOnceButIsReportedLater) {
    conntest::RawListener busy;
    LogCapture log;
    Attempt attempt(RT_CONNECTION_TYPE_TCP);
    CRtInetAddr local("127.0.0.1", busy.port);
    conntest::RawListener target;
    attempt.Start(CRtInetAddr("127.0.0.1", target.port), nullptr, &local);
    EXPECT_EQ(attempt.Outcome().reason, RT_ERROR_NETWORK_CONNECT_FAILED);
    EXPECT_TRUE(log.ErrorHas("CRtConnectorTcpT::Connect_i, Open() failed! laddr=127.0.0.1 lport=" +
                             std::to_string(busy.port)));
    EXPECT_TRUE(log.InfoHas("CRtConnectorWrapper::AsycConnect, connect failed. addr=127.0.0.1"));
    EXPECT_TRUE(log.InfoHas("CRtConnectorWrapper::OnTimeout, connect failed."));
}

// A zero time-out fires at the next timer check, before the connect can complete; the socket
// is gone by then, so the listener sees nothing but a connection that closes.
TEST(ConnectorTcp, TimeOutBeforeTheConnectCompletesIsReportedAsTimeOut) {
    conntest::RawListener listener;
    LogCapture log;
    Attempt attempt(RT_CONNECTION_TYPE_TCP);
    CRtTimeValue zero;
    attempt.Start(CRtInetAddr("127.0.0.1", listener.port), &zero);
    ConnectRecorder::Indication outcome = attempt.Outcome();
    EXPECT_EQ(outcome.reason, RT_ERROR_NETWORK_CONNECT_TIMEOUT);
    EXPECT_EQ(outcome.transport, nullptr);
    EXPECT_TRUE(log.InfoHas("CRtConnectorWrapper::OnTimeout, connect timeout."));
}

TEST(ConnectorTcp, CancelledAttemptIsNeverReported) {
    conntest::RawListener listener;
    Attempt attempt(RT_CONNECTION_TYPE_TCP);
    attempt.StartAndCancel(CRtInetAddr("127.0.0.1", listener.port));
    // The socket is closed with the attempt: whatever reached the listener ends at once.
    int accepted = listener.Accept();
    if (accepted >= 0) {
        EXPECT_TRUE(conntest::PeerClosed(accepted));
    }
    EXPECT_FALSE(threadtest::WaitUntil([&] { return attempt.sink.Count() > 0; },
                                       std::chrono::milliseconds(200)));
}

TEST(ConnectorTcp, WrapperIsReusableForAnotherAttemptAfterTheFirstEnded) {
    conntest::RawListener listener;
    Attempt attempt(RT_CONNECTION_TYPE_TCP);
    attempt.Start(CRtInetAddr("127.0.0.1", conntest::ClosedPort()));
    ASSERT_TRUE(attempt.sink.WaitFor(1));
    attempt.Start(CRtInetAddr("127.0.0.1", listener.port));
    ASSERT_TRUE(attempt.sink.WaitFor(2));
    EXPECT_EQ(attempt.sink.At(1).reason, RT_OK);
    EXPECT_FALSE(attempt.sink.At(1).duringCall);
}

// Host names go through the resolver (here a stand-in): a name that resolves is connected to,
// one that does not gives RT_ERROR_NETWORK_DNS_FAILURE.
TEST(ConnectorTcp, HostNamesAreResolvedFirstAndAnUnknownOneGives20007) {
    FakeResolver resolver;
    resolver.Add("peer.test", {{"127.0.0.1"}, {}});
    conntest::RawListener listener;
    {
        Attempt attempt(RT_CONNECTION_TYPE_TCP);
        attempt.Start(CRtInetAddr("peer.test", listener.port));
        ConnectRecorder::Indication outcome = attempt.Outcome();
        EXPECT_EQ(outcome.reason, RT_OK);
        EXPECT_EQ(resolver.Calls("peer.test"), 1);
    }
    {
        Attempt attempt(RT_CONNECTION_TYPE_TCP);
        attempt.Start(CRtInetAddr("nowhere.test", listener.port));
        EXPECT_EQ(attempt.Outcome().reason, RT_ERROR_NETWORK_DNS_FAILURE);
    }
}

TEST(ConnectorTcp, CancelDuringResolutionIsNeverReported) {
    FakeResolver resolver;
    resolver.Add("slow.test", {{"127.0.0.1"}, {}});
    resolver.HoldNext(1);
    Attempt attempt(RT_CONNECTION_TYPE_TCP);
    attempt.Start(CRtInetAddr("slow.test", 9));
    ASSERT_TRUE(resolver.WaitHeld(1));
    attempt.Cancel();
    resolver.Open();
    EXPECT_FALSE(threadtest::WaitUntil([&] { return attempt.sink.Count() > 0; },
                                       std::chrono::milliseconds(200)));
}

TEST(ConnectorUdp, GivesATransportAtTheNextTimerCheckAndRefusesASecondToTheSamePeer) {
    int peer = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa = nettest::Loopback(0);
    bind(peer, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    nettest::BoundBlockingCalls(peer);
    CRtInetAddr peerAddr("127.0.0.1", nettest::PortOf(peer));

    // A free local port for both attempts.
    int probe = socket(AF_INET, SOCK_DGRAM, 0);
    bind(probe, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    CRtInetAddr local("127.0.0.1", nettest::PortOf(probe));
    close(probe);

    Attempt first(RT_CONNECTION_TYPE_UDP);
    first.Start(peerAddr, nullptr, &local);
    ConnectRecorder::Indication outcome = first.Outcome();
    ASSERT_EQ(outcome.reason, RT_OK);
    uint32_t type = 0;
    OnNetwork([&] {
        outcome.transport->GetOption(RT_OPT_TRANSPORT_TYPE, &type);
        nettest::RecordingSink none;
        outcome.transport->OpenWithSink(&none);
        CRtMessageBlock block(4, "ping", 0, 4);
        outcome.transport->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 0);
        outcome.transport->OpenWithSink(nullptr);
    });
    EXPECT_EQ(type, RT_CONNECTION_TYPE_UDP);
    char buffer[8] = {};
    EXPECT_EQ(recv(peer, buffer, sizeof(buffer), 0), 4);

    Attempt second(RT_CONNECTION_TYPE_UDP);
    second.Start(peerAddr, nullptr, &local);
    EXPECT_EQ(second.Outcome().reason, RT_ERROR_NETWORK_CONNECT_FAILED);
    OnNetwork([&] { outcome.transport->Disconnect(RT_OK); });
    close(peer);
}

TEST(ConnectorWrapper, InitRefusesASecondCallAndWordsThatAreNoConnectorKind) {
    RtResult again = -1, wrong = -1;
    OnNetwork([&] {
        CRtAutoPtr<CRtConnectorWrapper> wrapper(new CRtConnectorWrapper);
        wrapper->Init(RT_CONNECTION_TYPE_TCP);
        again = wrapper->Init(RT_CONNECTION_TYPE_TCP);
        CRtAutoPtr<CRtConnectorWrapper> other(new CRtConnectorWrapper);
        wrong = other->Init(RT_CONNECTION_TYPE_LENPKG_TCP);
    });
    EXPECT_EQ(again, RT_ERROR_ALREADY_INITIALIZED);
    EXPECT_EQ(wrong, RT_ERROR_INVALID_ARG);
}

}  // namespace

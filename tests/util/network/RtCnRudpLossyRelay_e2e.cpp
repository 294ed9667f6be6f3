// Reliable UDP end to end on 127.0.0.1, used from a task thread through the connection manager
// and the thread proxies, with a relay in between that loses, repeats, reorders and delays
// datagrams. A server with keep-alive (0x160002) and a client (0x120002) shake hands through the
// relay; the client then sends 10,000 reliable ordered messages of 1 byte to 64 KiB on several
// channels and all priorities, with sequenced and unreliable ones in between. Every reliable
// message must arrive whole, ordered ones in order, none twice; sequenced ones never go
// backwards; nothing arrives damaged.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "support/ConnectTestUtil.h"
#include "support/LossyUdpRelay.h"
#include "support/RtRudpTraffic.h"
#include "support/TestHome.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtTimeValue.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtConnectionManager.h"
#include "util/network/RtRudpConnServer.h"
#include "util/network/RtRudpFlowControl.h"

using rudptest::Traffic;
using rudptest::TrafficMessage;

namespace {

// Sends generated traffic from a client to a server over real sockets, with the client connecting
// to the relay's port and the relay forwarding to the server's. Sender pushes messages until the
// connection refuses one and goes on when OnSend reports room; Receiver checks each arrival and
// sets done when the reliable ones are complete. The callbacks run on a task thread while the test
// thread polls, so what the two share while polling is atomic or behind a mutex. Connections are
// opened, closed and released inside task.Run.
const uint32_t kSendBuffer = 256 * 1024;

// Binding to port 0 makes the kernel pick an unused port. The socket is closed again so that the
// acceptor can bind that number later; the relay needs to know it before the acceptor exists.
unsigned short FreeUdpPort() {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa = nettest::Loopback(0);
    bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    unsigned short port = nettest::PortOf(fd);
    close(fd);
    return port;
}

// The sending end, on the task thread: sends as fast as the connection takes messages.
class Sender : public IRtTransportSink, public IRtAcceptorConnectorSink {
public:
    explicit Sender(Traffic& aTraffic) : m_Traffic(aTraffic) {}

    void OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtAcceptorConnectorId*) override {
        connectReason = aReason;
        if (aReason != RT_OK || !aTrpt) {
            // A failed attempt counts too, so the waiting test wakes at once and reports
            // connectReason instead of running into its timeout.
            ++indications;
            return;
        }
        transport = aTrpt;
        transport->OpenWithSink(this);
        uint32_t window = kSendBuffer;
        transport->SetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &window);
        // GetOption writes through a plain pointer, so the value goes into a local first and is
        // then stored in the atomic.
        uint32_t type = 0;
        typeResult = transport->GetOption(RT_OPT_TRANSPORT_TYPE, &type);
        reportedType = type;
        // Raised only after the reason and type are stored, because the test thread reads them as
        // soon as it sees a count above zero. It comes before Pump so that the test need not wait
        // for the first burst of sending.
        ++indications;
        Pump();
    }
    void OnReceive(CRtMessageBlock&, IRtTransport*, CRtTransportParameter*) override {}
    void OnSend(IRtTransport*, CRtTransportParameter*) override {
        ++sendReady;
        Pump();
    }
    void OnDisconnect(int aReason, IRtTransport*) override { disconnectReason = aReason; }

    // Sends from the index in sent onwards, and is called once on connecting and again from each
    // OnSend. The index moves only after RT_OK, so a message that was refused is the first one
    // offered next time and none is skipped.
    void Pump() {
        while (sent < m_Traffic.messages.size() && transport.Get()) {
            const TrafficMessage& m = m_Traffic.messages[sent];
            CRtMessageBlock block(static_cast<unsigned>(m.bytes.size()), m.bytes.data(), 0,
                                  static_cast<unsigned>(m.bytes.size()));
            RtResult rv =
                transport->SendData(block, static_cast<RtRudpReliability>(m.kind), -1, 1, 0,
                                    static_cast<IRtTransport::DataPriority>(m.priority),
                                    static_cast<unsigned char>(m.channel));
            // A full send buffer is the normal way out, not an error: OnSend calls Pump again when
            // there is room. Any other failure is counted and makes the test fail.
            if (rv == RT_ERROR_PARTIAL_DATA) return;
            if (rv != RT_OK) {
                lastSendError = rv;
                ++sendErrors;
                return;
            }
            ++sent;
        }
    }

    CRtAutoPtr<IRtTransport> transport;
    std::atomic<int> indications{0};
    std::atomic<int> connectReason{-1};
    std::atomic<uint32_t> reportedType{0};
    std::atomic<int> typeResult{-1};
    std::atomic<size_t> sent{0};
    std::atomic<int> sendReady{0};
    std::atomic<int> sendErrors{0};
    std::atomic<int> lastSendError{0};
    std::atomic<int> disconnectReason{0};

private:
    Traffic& m_Traffic;
};

// The receiving end, on the task thread: checks every message against the rules of its kind.
class Receiver : public IRtTransportSink, public IRtAcceptorConnectorSink {
public:
    explicit Receiver(Traffic& aTraffic) : m_Traffic(aTraffic) {}

    void OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtAcceptorConnectorId*) override {
        // Counts failures and repeats as well, so that the test can insist on exactly one
        // indication.
        ++indications;
        if (aReason != RT_OK || !aTrpt) return;
        transport = aTrpt;
        transport->OpenWithSink(this);
    }
    void OnReceive(CRtMessageBlock& aData, IRtTransport*, CRtTransportParameter*) override {
        std::string why;
        // Guards firstError, which the test thread polls through Error while messages are still
        // arriving. The flag done is atomic and can be read without the lock.
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Traffic.Receive(aData.FlattenChained(), why) && firstError.empty()) firstError = why;
        done = m_Traffic.AllReliableArrived();
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override {}
    void OnDisconnect(int aReason, IRtTransport*) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        disconnects.push_back(aReason);
    }
    // Returns a copy made under the lock, so the caller holds nothing that a later callback could
    // change.
    std::string Error() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return firstError;
    }
    std::vector<int> Disconnects() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return disconnects;
    }

    CRtAutoPtr<IRtTransport> transport;
    std::atomic<int> indications{0};
    std::atomic<bool> done{false};

private:
    Traffic& m_Traffic;
    std::mutex m_Mutex;
    std::string firstError;
    std::vector<int> disconnects;
};

class RtRudpLossyRelay : public testing::TestWithParam<double> {};

TEST_P(RtRudpLossyRelay, TenThousandOrderedMessagesArriveWholeInOrderAndOnce) {
    const double loss = GetParam();
    // Both ends get their own Traffic, built from the same number so that the receiver expects
    // just what the sender sends: 3, 8 or 23 for the three loss rates. Changing one number without
    // the other breaks the comparison.
    Traffic sent(static_cast<unsigned>(loss * 100) + 3);
    Traffic expected(static_cast<unsigned>(loss * 100) + 3);
    Sender client(sent);
    Receiver server(expected);
    const unsigned short serverPort = FreeUdpPort();
    LossyUdpRelay relay(serverPort, static_cast<unsigned>(loss * 100) + 5);
    LossyUdpRelay::Faults faults;
    faults.loss = loss;
    faults.duplicate = 0.02;
    faults.delayMinMs = 0;
    faults.delayMaxMs = 3;
    relay.SetFaults(faults);
    // The relay has to run before the client connects, as the client is given its port and not the
    // server's.
    ASSERT_TRUE(relay.Start());

    conntest::TaskThread task;
    CRtAutoPtr<IRtAcceptor> acceptor;
    CRtAutoPtr<IRtConnector> connector;
    // Starts as a failure, so the check below passes only if StartListen really ran and succeeded.
    RtResult listening = -1;
    task.Run([&] {
        CRtConnectionManager::Instance()->CreateConnectionServer(
            RT_CONNECTION_TYPE_RUDP | RT_CONNECTION_TYPE_KEEPALIVE, acceptor.ParaOut());
        listening = acceptor->StartListen(&server, CRtInetAddr("127.0.0.1", serverPort));
        CRtConnectionManager::Instance()->CreateConnectionClient(RT_CONNECTION_TYPE_RUDP,
                                                                 connector.ParaOut());
        CRtTimeValue timeout(10L, 0);
        connector->AsycConnect(&client, CRtInetAddr("127.0.0.1", relay.ClientSidePort()), &timeout);
    });
    ASSERT_EQ(RT_OK, listening);
    ASSERT_TRUE(
        threadtest::WaitUntil([&] { return client.indications > 0; }, std::chrono::seconds(15)));
    ASSERT_EQ(RT_OK, client.connectReason.load());
    EXPECT_EQ(RT_CONNECTION_TYPE_RUDP, client.reportedType.load()) << client.typeResult;

    // The wait also ends at the first error, so arrived alone does not prove success; the check of
    // server.Error that follows tells the two apart.
    const bool arrived = threadtest::WaitUntil(
        [&] { return server.done.load() || !server.Error().empty(); }, std::chrono::seconds(40));
    EXPECT_TRUE(arrived) << "sent " << client.sent << " of " << sent.messages.size()
                         << ", ordered arrived " << expected.orderedReceived;
    EXPECT_EQ("", server.Error());
    EXPECT_EQ(0, client.sendErrors.load())
        << "last error " << client.lastSendError.load() << ", disconnected with "
        << client.disconnectReason.load();
    // Repeated handshake datagrams must not produce a second connection at the server.
    EXPECT_EQ(1, server.indications.load());
    EXPECT_GT(client.sendReady.load(), 0) << "the send buffer filled up and drained again";

    // Without loss the shutdown certainly arrives; with loss it may not, as it is sent once.
    task.Run([&] {
        if (client.transport.Get()) client.transport->Disconnect(RT_OK);
        // Dropped inside the task so that the reference is released on the thread that used the
        // transport, not by a destructor on the test thread. The same holds for the server's
        // transport, the acceptor and the connector below.
        client.transport = nullptr;
    });
    if (loss == 0) {
        EXPECT_TRUE(threadtest::WaitUntil([&] { return !server.Disconnects().empty(); }));
        EXPECT_EQ(std::vector<int>{RT_ERROR_NETWORK_PEER_SHUTDOWN}, server.Disconnects());
    }
    task.Run([&] {
        if (server.transport.Get()) server.transport->Disconnect(RT_OK);
        server.transport = nullptr;
        acceptor->StopListen(RT_OK);
        acceptor = nullptr;
        connector = nullptr;
    });
    // The flow control lets go of the closed connections on its next ticks.
    EXPECT_TRUE(threadtest::WaitUntil([] {
        // Starts at 1 so that a zero can only come from the flow control itself, which is asked on
        // the network thread.
        unsigned registered = 1;
        nettest::OnNetwork([&] { registered = CRtRudpFlowControl::Instance()->GetConnCount(); });
        return registered == 0;
    }));
    // Stopped last, so that the closing messages of both ends can still pass through it.
    relay.Stop();
}

INSTANTIATE_TEST_SUITE_P(LossRates, RtRudpLossyRelay, testing::Values(0.0, 0.05, 0.20),
                         [](const testing::TestParamInfo<double>& aInfo) {
                             return "Loss" + std::to_string(static_cast<int>(aInfo.param * 100));
                         });

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Lives until main returns, so it is in place for every test and is destroyed only after
    // RUN_ALL_TESTS has produced its result.
    TestHome home;
    return RUN_ALL_TESTS();
}

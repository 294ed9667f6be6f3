// Length-packaged TCP end to end on 127.0.0.1, used from a task thread through the thread
// proxies as code off the network thread uses it: a server and a client exchange 1,000 messages
// of random sizes from 1 byte to 1 MiB each way over shrunk send buffers, so that writes are
// partial and senders wait for OnSend. Every message must arrive whole and in order, the
// client's close must reach the server once, and a connect cancelled at once must stay silent.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "support/ConnectTestUtil.h"
#include "support/TestHome.h"
#include "util/framework/RtInetAddr.h"
#include "util/framework/RtThread.h"
#include "util/h/RtTimeValue.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtConnectionManager.h"

namespace {

const size_t kMessages = 1000;
const unsigned kMaxMessage = 1024 * 1024;
const int kSendBuffer = 8192;
// The transfer takes as long as the machine makes it while messages keep arriving: a stretch of
// kStall without one either way is a stall. It outlasts the half minute for which a machine short
// of memory stops every program; the limit stays within the suite's for a program.
const std::chrono::seconds kStall(60);
const std::chrono::minutes kTransferLimit(4);

// Sizes from 1 byte to 1 MiB, spread evenly over their logarithm so that small and large
// messages both occur often; the first is 1 byte and the second 1 MiB.
std::vector<unsigned> MessageSizes(unsigned aSeed) {
    std::mt19937 random(aSeed);
    std::uniform_real_distribution<double> exponent(0.0, std::log2(double(kMaxMessage)));
    std::vector<unsigned> sizes(kMessages);
    for (unsigned& size : sizes) size = static_cast<unsigned>(std::exp2(exponent(random)));
    sizes[0] = 1;
    sizes[1] = kMaxMessage;
    return sizes;
}

std::string Content(unsigned aSize, size_t aIndex, unsigned aSide) {
    return nettest::Pattern(aSize, static_cast<unsigned>(aIndex * 7 + aSide));
}

// One end of the conversation, on the task thread: sends its messages as fast as the
// connection takes them and checks the other end's as they come.
class Peer : public IRtTransportSink, public IRtAcceptorConnectorSink {
public:
    Peer(unsigned aSide)
        : m_nSide(aSide), m_Out(MessageSizes(aSide)), m_In(MessageSizes(1 - aSide)) {}

    void OnConnectIndication(int aReason, IRtTransport* aTrpt, IRtAcceptorConnectorId*) override {
        ++indications;
        if (aReason != RT_OK || !aTrpt) {
            failures = aReason;
            return;
        }
        m_Transport = aTrpt;
        m_Transport->OpenWithSink(this);
        int size = kSendBuffer;
        m_Transport->SetOption(RT_OPT_TRANSPORT_SNDBUF, &size);
        uint32_t type = 0;
        m_Transport->GetOption(RT_OPT_TRANSPORT_TYPE, &type);
        reportedType = type;
        Pump();
    }

    void OnReceive(CRtMessageBlock& aData, IRtTransport*, CRtTransportParameter*) override {
        size_t index = received;
        bytes += aData.GetChainedLength();
        if (index >= kMessages ||
            aData.FlattenChained() != Content(m_In[index], index, 1 - m_nSide))
            ++corrupt;
        received = index + 1;
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override {
        ++sendReady;
        Pump();
    }
    void OnDisconnect(int aReason, IRtTransport*) override {
        disconnectReason = aReason;
        ++disconnects;
    }

    void Close() {
        if (m_Transport.Get()) m_Transport->Disconnect(RT_OK);
        m_Transport = nullptr;
    }

    std::atomic<int> indications{0};
    std::atomic<int> failures{0};
    std::atomic<uint32_t> reportedType{0};
    std::atomic<size_t> sent{0};
    std::atomic<size_t> received{0};
    std::atomic<size_t> bytes{0};
    std::atomic<int> corrupt{0};
    std::atomic<int> wouldBlock{0};
    std::atomic<int> sendReady{0};
    std::atomic<int> sendErrors{0};
    std::atomic<int> disconnects{0};
    std::atomic<int> disconnectReason{0};

private:
    void Pump() {
        while (sent < kMessages && m_Transport.Get()) {
            std::string content = Content(m_Out[sent], sent, m_nSide);
            CRtMessageBlock block(static_cast<unsigned>(content.size()), content.data(), 0,
                                  static_cast<unsigned>(content.size()));
            CRtMessageBlock* message = block.DuplicateChained();
            RtResult rv = m_Transport->SendData(*message, 1, 1);
            if (rv == RT_OK) {
                ++sent;
                continue;
            }
            message->DestroyChained();
            if (rv == RT_ERROR_PARTIAL_DATA) {
                ++wouldBlock;
            } else {
                ++sendErrors;
            }
            return;
        }
    }

    unsigned m_nSide;
    std::vector<unsigned> m_Out;
    std::vector<unsigned> m_In;
    CRtAutoPtr<IRtTransport> m_Transport;
};

// The task thread outlives both peers, and every path out of a test, a failed assertion too,
// stops the connector and the listener and disconnects the transports there first: after that
// nothing calls a peer any more.
class LenPkgEndToEnd : public testing::Test {
protected:
    void TearDown() override {
        // In one turn: an indication already queued behind it finds its proxy stopped.
        task.Run([this] {
            if (connector.Get()) connector->CancelConnect();
            if (acceptor.Get()) acceptor->StopListen(RT_OK);
            client.Close();
            server.Close();
            acceptor = nullptr;
            connector = nullptr;
        });
        // What that turn posted to the network thread, the release of the connections, runs
        // before the program may end.
        nettest::OnNetwork([] {});
    }

    // Listens for the server and starts the client's connect, on the task thread.
    RtResult Start(bool aCancelAtOnce) {
        unsigned short port = 0;
        RtResult listening = -1;
        task.Run([&] {
            CRtConnectionManager::Instance()->CreateConnectionServer(
                RT_CONNECTION_TYPE_LENPKG_TCP, acceptor.ParaOut());
            // Another program may take the port drawn free before the listen: another is drawn.
            for (int attempt = 0; attempt < 5 && listening != RT_OK; ++attempt) {
                port = FreeLoopbackPort();
                listening = acceptor->StartListen(&server, CRtInetAddr("127.0.0.1", port));
            }
            CRtConnectionManager::Instance()->CreateConnectionClient(
                RT_CONNECTION_TYPE_LENPKG_TCP, connector.ParaOut());
            CRtTimeValue timeout(10);
            connector->AsycConnect(&client, CRtInetAddr("127.0.0.1", port), &timeout);
            if (aCancelAtOnce) connector->CancelConnect();
        });
        return listening;
    }

    conntest::TaskThread task;
    Peer server{0}, client{1};
    CRtAutoPtr<IRtAcceptor> acceptor;
    CRtAutoPtr<IRtConnector> connector;
};

TEST_F(LenPkgEndToEnd, ThousandMessagesEachWayArriveWholeAndInOrderAndACloseIsReportedOnce) {
    ASSERT_EQ(Start(false), RT_OK);

    // Some 75 MB go each way, which a starved sanitized program may need minutes for.
    ASSERT_TRUE(threadtest::WaitWhileProgressing(
        [&] { return server.received == kMessages && client.received == kMessages; },
        [&] { return server.received + client.received; }, kStall, kTransferLimit))
        << "server got " << server.received << ", client got " << client.received
        << "; disconnects " << server.disconnects << "/" << client.disconnects << ", sent "
        << server.sent << "/" << client.sent << ", waits " << server.wouldBlock << "/"
        << client.wouldBlock << ", OnSends " << server.sendReady << "/" << client.sendReady;
    size_t total = 0;
    for (unsigned size : MessageSizes(1)) total += size;
    EXPECT_EQ(server.bytes, total);
    EXPECT_EQ(server.corrupt, 0);
    EXPECT_EQ(client.corrupt, 0);
    EXPECT_EQ(server.sendErrors + client.sendErrors, 0);
    EXPECT_EQ(server.indications, 1);
    EXPECT_EQ(client.indications, 1);
    EXPECT_EQ(client.reportedType, RT_CONNECTION_TYPE_LENPKG_TCP);
    // The shrunk buffers made senders wait, and each wait ended with an OnSend.
    EXPECT_GT(server.wouldBlock + client.wouldBlock, 0);
    EXPECT_GT(server.sendReady + client.sendReady, 0);

    task.Run([&] { client.Close(); });
    ASSERT_TRUE(threadtest::WaitUntil([&] { return server.disconnects > 0; }));
    threadtest::WaitUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(server.disconnects, 1);
    EXPECT_EQ(server.disconnectReason, RT_ERROR_NETWORK_SOCKET_ERROR);
    EXPECT_EQ(client.disconnects, 0);
}

TEST_F(LenPkgEndToEnd, ConnectCancelledRightAfterAsycConnectGivesNoIndication) {
    Start(true);
    EXPECT_FALSE(threadtest::WaitUntil([&] { return client.indications > 0; },
                                       std::chrono::milliseconds(500)));
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    return RUN_ALL_TESTS();
}

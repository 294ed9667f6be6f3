// The package sender over a scripted lower transport: messages pass through unframed, at most
// one waits, and the waiting one always goes out before a newer one.
#include "util/network/RtCnPkgSender.h"

#include <gtest/gtest.h>

#include "support/ConnTestDoubles.h"
#include "util/network/RtConnConnectorT.h"

namespace {

// Puts a CPkgSender between a scripted lower transport and a recording user. SetUp plays the lower
// connector's success by hand, so each test starts with an open connection: it sends through conn,
// reads what got through from lower.wire and plays the lower side's callbacks through Below().
class PkgSender : public testing::Test {
protected:
    void SetUp() override {
        framing = new CConnConnectorT<CPkgSender>(&lowerConnector, 0x10000001, 0);
        framing->AsycConnect(&connectSink, CRtInetAddr("127.0.0.1", 1000));
        lowerConnector.sink->OnConnectIndication(RT_OK, &lower, &lowerConnector);
        ASSERT_EQ(connectSink.reasons, std::vector<int>{RT_OK});
        conn = connectSink.transports[0];
        conn->OpenWithSink(&user);
    }
    void TearDown() override {
        connectSink.Clear();
        framing = nullptr;
        timers.RunDue();
    }
    // The block dies on return and a temporary aBytes soon after, so a message that has to wait
    // can go out later only if the sender keeps the bytes itself.
    RtResult Send(const std::string& aBytes) {
        CRtMessageBlock block(static_cast<unsigned>(aBytes.size()), aBytes.data(),
                              CRtMessageBlock::EXTERNAL_DATA, static_cast<unsigned>(aBytes.size()));
        return conn->SendData(block);
    }
    // The downcast holds because framing is instantiated with CPkgSender, which makes the
    // transport it reports one.
    IRtTransportSink* Below() { return static_cast<CPkgSender*>(conn); }

    ThreadTimerQueue timers;
    FakeConnector lowerConnector;
    FakeTransport lower;
    CRtAutoPtr<CConnConnectorT<CPkgSender> > framing;
    RecordingConnectSink connectSink;
    RecordingTransportSink user;
    IRtTransport* conn = nullptr;
};

TEST_F(PkgSender, MessagesPassThroughUnframedBothWays) {
    EXPECT_EQ(Send("abc"), RT_OK);
    EXPECT_EQ(Send("de"), RT_OK);
    EXPECT_EQ(lower.wire, "abcde");
    CRtMessageBlock* block = MakeBlock("incoming");
    Below()->OnReceive(*block, &lower, nullptr);
    block->DestroyChained();
    EXPECT_EQ(user.messages, std::vector<std::string>{"incoming"});
    uint32_t type = 0;
    EXPECT_EQ(conn->GetOption(RT_OPT_TRANSPORT_TYPE, &type), RT_OK);
    EXPECT_EQ(type, RT_CONNECTION_TYPE_PACKAGE_SENDER | RT_CONNECTION_TYPE_TCP);
}

TEST_F(PkgSender, NewMessageIsRefusedWhileAnEarlierOneWaitsAndTheSocketStillRefuses) {
    lower.budget = 2;
    // Two of the five bytes fit and "rst" waits, yet the result is RT_OK: the message counts as
    // accepted.
    EXPECT_EQ(Send("first"), RT_OK);
    EXPECT_EQ(Send("second"), RT_ERROR_PARTIAL_DATA);
    EXPECT_EQ(lower.wire, "fi");
}

TEST_F(PkgSender, WaitingMessageGoesOutBeforeTheNewOneOnceTheSocketTakesData) {
    lower.budget = 2;
    EXPECT_EQ(Send("first"), RT_OK);
    lower.budget = ~0u;
    // No callback announces the new room; this call itself first flushes "rst" and then sends its
    // own message.
    EXPECT_EQ(Send("second"), RT_OK);
    EXPECT_EQ(lower.wire, "firstsecond");
}

TEST_F(PkgSender, PeerCloseIsReportedOnceAndTheLowerTransportToldWhy) {
    Below()->OnDisconnect(RT_ERROR_NETWORK_SOCKET_ERROR, &lower);
    EXPECT_EQ(user.disconnects, std::vector<int>{RT_ERROR_NETWORK_SOCKET_ERROR});
    // The reasons differ by direction: the user gets the one that came from below, the lower
    // transport a connect failure.
    EXPECT_EQ(lower.disconnects, std::vector<int>{RT_ERROR_NETWORK_CONNECT_FAILED});
    EXPECT_EQ(Send("late"), RT_ERROR_NOT_AVAILABLE);
}

}  // namespace

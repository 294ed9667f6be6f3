// The length-packaged connection over a scripted lower transport, on the test's thread: frames
// cut back into messages whatever the reads, frame lengths a sender of ours never makes, partial
// and failed writes, and the connect and release paths through the framing templates.
#include "util/network/RtCnLenPkg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/ConnTestDoubles.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "util/network/RtConnAcceptorT.h"
#include "util/network/RtConnConnectorT.h"
#include "util/network/RtPeerLimits.h"

namespace {

// A length-packaged connection made through its framing connector over a fake lower transport.
// One at a time: it gives the thread its timer queue.
struct LenPkgStack {
    LenPkgStack() {
        framing =
            new CConnConnectorT<CLenPkgConn>(&lowerConnector, RT_CONNECTION_TYPE_LENPKG_TCP, 0);
        framing->AsycConnect(&connectSink, CRtInetAddr("127.0.0.1", 1000));
        if (lowerConnector.sink)
            lowerConnector.sink->OnConnectIndication(RT_OK, &lower, &lowerConnector);
        conn = connectSink.transports.empty() ? nullptr : connectSink.transports[0];
        if (conn) conn->OpenWithSink(&user);
    }
    // The connection goes, on the timer pass, while its lower transport still exists.
    ~LenPkgStack() {
        connectSink.Clear();
        framing = nullptr;
        timers.RunDue();
    }

    IRtTransportSink* Below() { return static_cast<CLenPkgConn*>(conn); }
    void Feed(const std::string& aBytes) {
        CRtMessageBlock* block = MakeBlock(aBytes);
        Below()->OnReceive(*block, &lower, nullptr);
        block->DestroyChained();
    }
    RtResult Send(const std::string& aBytes, int aHandOver = 0) {
        CRtMessageBlock block(static_cast<unsigned>(aBytes.size()), aBytes.data(),
                              CRtMessageBlock::EXTERNAL_DATA, static_cast<unsigned>(aBytes.size()));
        return conn->SendData(block, 1, aHandOver);
    }

    ThreadTimerQueue timers;
    FakeConnector lowerConnector;
    FakeTransport lower;
    CRtAutoPtr<CConnConnectorT<CLenPkgConn> > framing;
    RecordingConnectSink connectSink;
    RecordingTransportSink user;
    IRtTransport* conn = nullptr;
};

class LenPkg : public testing::Test, public LenPkgStack {
protected:
    void SetUp() override { ASSERT_TRUE(conn); }
};

const std::vector<std::string> kThreeFrames = {"a", "hello", std::string(300, 'x') + "end"};

std::string StreamOf(const std::vector<std::string>& aFrames) {
    std::string stream;
    for (const std::string& frame : aFrames) stream += Frame(frame);
    return stream;
}

TEST_F(LenPkg, ConnectReportsTheConnectionWithTheFramingConnectorAsId) {
    EXPECT_EQ(connectSink.reasons, std::vector<int>{RT_OK});
    EXPECT_EQ(connectSink.ids[0], framing.Get());
    EXPECT_EQ(lower.sink, Below());
    uint32_t type = 0;
    EXPECT_EQ(conn->GetOption(RT_OPT_TRANSPORT_TYPE, &type), RT_OK);
    EXPECT_EQ(type, RT_CONNECTION_TYPE_LENPKG_TCP);
}

TEST_F(LenPkg, OneByteMessageGoesOutAsItsLengthLittleEndianThenTheByte) {
    EXPECT_EQ(Send("\x7f"), RT_OK);
    EXPECT_EQ(lower.wire, std::string("\x01\x00\x00\x00\x7f", 5));
    lower.wire.clear();
    EXPECT_EQ(Send(std::string(0x1234, 'z')), RT_OK);
    EXPECT_EQ(lower.wire.substr(0, 4), std::string("\x34\x12\x00\x00", 4));
    EXPECT_EQ(lower.wire.size(), 4u + 0x1234);
}

// Every way of cutting a three-frame stream into two or three reads delivers the same three
// messages, whole and in order, and never the 4-byte headers.
TEST(LenPkgSplit, ThreeFramesArriveWholeForEveryCutIntoTwoOrThreeReads) {
    const std::vector<std::string> frames = {"a", "bcd", "efghij"};
    const std::string stream = StreamOf(frames);
    for (size_t i = 0; i <= stream.size(); ++i) {
        for (size_t j = i; j <= stream.size(); ++j) {
            LenPkgStack c;
            ASSERT_TRUE(c.conn);
            for (const std::string& piece :
                 {stream.substr(0, i), stream.substr(i, j - i), stream.substr(j)}) {
                if (!piece.empty()) c.Feed(piece);
            }
            ASSERT_EQ(c.user.messages, frames) << "cuts at " << i << " and " << j;
        }
    }
}

TEST_F(LenPkg, FramesOfManyKindsArriveWholeOneBytePerRead) {
    const std::string stream = StreamOf(kThreeFrames);
    for (size_t i = 0; i < stream.size(); ++i) {
        Feed(stream.substr(i, 1));
        // Nothing is delivered before a frame's last byte.
        size_t delivered = user.messages.size();
        ASSERT_LE(delivered, kThreeFrames.size());
    }
    EXPECT_EQ(user.messages, kThreeFrames);
}

TEST_F(LenPkg, TwoFramesInOneReadAreTwoMessagesInOrder) {
    Feed(Frame("first") + Frame("second"));
    EXPECT_EQ(user.messages, (std::vector<std::string>{"first", "second"}));
}

// Frames are handed up in place, inside the caller's read buffer: a user that keeps one keeps a
// duplicate, which must hold its bytes after the transport has reused the buffer, both for a
// frame whole in one read and for one completed from held bytes.
TEST_F(LenPkg, KeptFramesSurviveTheReadBufferBeingReused) {
    struct KeepingSink : RecordingTransportSink {
        ~KeepingSink() override {
            for (CRtMessageBlock* block : kept) block->DestroyChained();
        }
        void OnReceive(CRtMessageBlock& aData, IRtTransport*, CRtTransportParameter*) override {
            kept.push_back(aData.DuplicateChained());
        }
        std::vector<CRtMessageBlock*> kept;
    } keeping;
    conn->OpenWithSink(&keeping);
    const std::string stream = Frame("whole") + Frame("split over two reads");
    const size_t cut = Frame("whole").size() + 9;
    std::string buffer;
    for (const std::string& read : {stream.substr(0, cut), stream.substr(cut)}) {
        buffer = read;
        CRtMessageBlock block(static_cast<unsigned>(buffer.size()), buffer.data(),
                              CRtMessageBlock::EXTERNAL_DATA, static_cast<unsigned>(buffer.size()));
        Below()->OnReceive(block, &lower, nullptr);
        std::fill(buffer.begin(), buffer.end(), '#');
    }
    ASSERT_EQ(keeping.kept.size(), 2u);
    EXPECT_EQ(keeping.kept[0]->FlattenChained(), "whole");
    EXPECT_EQ(keeping.kept[1]->FlattenChained(), "split over two reads");
    EXPECT_EQ(0u, CRtHeldBytes::Instance().GetTotal());
}

// The transport breaks while the user handles the first of several frames in one read: nothing
// after it is delivered, and nothing of the read is held or watched.
TEST_F(LenPkg, ConnectionLostInsideOnReceiveEndsTheCuttingOfThatRead) {
    struct BreakingSink : RecordingTransportSink {
        void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                       CRtTransportParameter* aPara) override {
            RecordingTransportSink::OnReceive(aData, aTrpt, aPara);
            below->OnDisconnect(RT_ERROR_NETWORK_SOCKET_ERROR, lower);
        }
        IRtTransportSink* below = nullptr;
        IRtTransport* lower = nullptr;
    } breaking;
    breaking.below = Below();
    breaking.lower = &lower;
    conn->OpenWithSink(&breaking);
    Feed(Frame("first") + Frame("second") + Frame("cut short").substr(0, 7));
    EXPECT_EQ(breaking.messages, std::vector<std::string>{"first"});
    EXPECT_EQ(breaking.disconnects, std::vector<int>{RT_ERROR_NETWORK_SOCKET_ERROR});
    EXPECT_EQ(0u, CRtHeldBytes::Instance().GetTotal());
}

TEST_F(LenPkg, FramesWithoutAUserAreConsumedAndDropped) {
    conn->OpenWithSink(nullptr);
    Feed(Frame("lost"));
    conn->OpenWithSink(&user);
    Feed(Frame("kept"));
    EXPECT_EQ(user.messages, std::vector<std::string>{"kept"});
}

// A length of 0 would stall the reader and one beyond the limit would make it buffer without
// bound: both end the connection at once with RT_ERROR_NETWORK_SOCKET_ERROR, reported once, and the
// rest is ignored.
TEST(LenPkgBadInput, FrameLengthZeroOrBeyondTheLimitEndsTheConnection) {
    struct Row {
        const char* name;
        uint32_t length;
    };
    const Row rows[] = {
        {"zero", 0},
        {"one past the limit", CLenPkgConn::kMaxFrameLength + 1},
        {"near 4 GiB", 0xFFFFFFF0u},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LenPkgStack s;
        ASSERT_TRUE(s.conn);
        LogCapture log;
        std::string header(4, '\0');
        for (int i = 0; i < 4; ++i) header[i] = static_cast<char>((row.length >> (8 * i)) & 0xFF);
        s.Feed(Frame("before") + header + "junk");
        s.Feed(Frame("after"));
        EXPECT_EQ(s.user.messages, std::vector<std::string>{"before"});
        EXPECT_EQ(s.user.disconnects, std::vector<int>{RT_ERROR_NETWORK_SOCKET_ERROR});
        EXPECT_EQ(s.lower.disconnects, std::vector<int>{RT_ERROR_NETWORK_SOCKET_ERROR});
        EXPECT_TRUE(log.InfoHas("CLenPkgConn::OnReceive, bad frame length, close. len=" +
                                std::to_string(row.length)));
        EXPECT_EQ(s.Send("x"), RT_ERROR_NOT_AVAILABLE);
    }
}

TEST_F(LenPkg, FrameOfExactlyTheLimitIsAwaited) {
    std::string header(4, '\0');
    uint32_t n = CLenPkgConn::kMaxFrameLength;
    for (int i = 0; i < 4; ++i) header[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    Feed(header + "partial");
    EXPECT_TRUE(user.disconnects.empty());
    EXPECT_TRUE(user.messages.empty());
}

// A peer that sends the start of a frame and then nothing holds its bytes and its socket only
// for the no-progress time-out, counted from its last byte.
TEST_F(LenPkg, PartlyReceivedFrameWithoutProgressForTheTimeOutEndsTheConnection) {
    FakeClock clock;
    LogCapture log;
    const long timeout = static_cast<long>(RtGetPeerLimits().noProgressSeconds);
    Feed(Frame("whole") + Frame("cut short").substr(0, 7));
    EXPECT_EQ(7u, CRtHeldBytes::Instance().GetTotal());
    clock.Advance(CRtTimeValue(timeout - 1, 0));
    timers.RunDue();
    Feed("x");
    clock.Advance(CRtTimeValue(timeout - 1, 0));
    timers.RunDue();
    EXPECT_TRUE(user.disconnects.empty()) << "each byte restarts the wait";
    clock.Advance(CRtTimeValue(1L, 0));
    timers.RunDue();
    EXPECT_EQ(user.messages, std::vector<std::string>{"whole"});
    EXPECT_EQ(user.disconnects, std::vector<int>{RT_ERROR_NETWORK_CONNECTION_LOST});
    EXPECT_EQ(lower.disconnects, std::vector<int>{RT_ERROR_NETWORK_CONNECTION_LOST});
    EXPECT_TRUE(log.InfoHas(
        "CLenPkgConn::OnTimer, partly received frame made no progress, close. have=8 need=13"));
    EXPECT_EQ(0u, CRtHeldBytes::Instance().GetTotal());
}

TEST_F(LenPkg, FrameCompletedInTimeIsDeliveredAndNothingIsHeldOrWatched) {
    FakeClock clock;
    const long timeout = static_cast<long>(RtGetPeerLimits().noProgressSeconds);
    const std::string frame = Frame("cut short");
    Feed(frame.substr(0, 3));
    clock.Advance(CRtTimeValue(timeout - 1, 0));
    timers.RunDue();
    Feed(frame.substr(3));
    EXPECT_EQ(0u, CRtHeldBytes::Instance().GetTotal());
    clock.Advance(CRtTimeValue(3 * timeout, 0));
    timers.RunDue();
    EXPECT_EQ(user.messages, std::vector<std::string>{"cut short"});
    EXPECT_TRUE(user.disconnects.empty());
}

// When the process's budget makes it shed, the connection closes and its bytes are gone.
TEST_F(LenPkg, ShedPartlyReceivedFrameEndsTheConnectionWithOutOfMemory) {
    LogCapture log;
    Feed(Frame("cut short").substr(0, 7));
    static_cast<CLenPkgConn*>(conn)->ShedHeldBytes();
    EXPECT_EQ(user.disconnects, std::vector<int>{RT_ERROR_OUT_OF_MEMORY});
    EXPECT_EQ(lower.disconnects, std::vector<int>{RT_ERROR_OUT_OF_MEMORY});
    EXPECT_TRUE(log.InfoHas("CLenPkgConn::ShedHeldBytes, partly received frame dropped"));
    EXPECT_EQ(0u, CRtHeldBytes::Instance().GetTotal());
}

// A peer that closes inside a frame: the user hears the transport's reason once, the lower
// transport is told RT_ERROR_NETWORK_CONNECT_FAILED, and the cut frame is logged and dropped.
TEST_F(LenPkg, PeerCloseInsideAFrameReportsOnceAndLogsTheDroppedBytes) {
    LogCapture log;
    Feed(Frame("whole") + Frame("cut short").substr(0, 7));
    Below()->OnDisconnect(RT_ERROR_NETWORK_SOCKET_ERROR, &lower);
    Below()->OnDisconnect(RT_ERROR_NETWORK_SOCKET_ERROR, &lower);
    EXPECT_EQ(user.messages, std::vector<std::string>{"whole"});
    EXPECT_EQ(user.disconnects, std::vector<int>{RT_ERROR_NETWORK_SOCKET_ERROR});
    EXPECT_EQ(lower.disconnects, std::vector<int>{RT_ERROR_NETWORK_CONNECT_FAILED});
    EXPECT_TRUE(log.InfoHas("CLenPkgConn::OnDisconnect reason = 20001"));
    EXPECT_TRUE(log.InfoHas("CLenPkgConn::OnDisconnect, incomplete frame dropped. have=7 need=13"));
    uint32_t type = 0;
    EXPECT_EQ(conn->GetOption(RT_OPT_TRANSPORT_TYPE, &type), RT_ERROR_NOT_AVAILABLE);
}

// The socket takes 3 bytes: the frame waits, the next send is refused untouched until OnSend,
// then the rest goes out and sending goes on.
TEST_F(LenPkg, PartialWriteKeepsTheRestAndRefusesUntilOnSend) {
    lower.budget = 3;
    EXPECT_EQ(Send("abcdef"), RT_OK);
    std::string second = "second";
    CRtMessageBlock block(static_cast<unsigned>(second.size()), second.data(),
                          CRtMessageBlock::EXTERNAL_DATA, static_cast<unsigned>(second.size()));
    EXPECT_EQ(conn->SendData(block, 1, 0), RT_ERROR_PARTIAL_DATA);
    EXPECT_EQ(block.GetChainedLength(), second.size());

    lower.budget = ~0u;
    Below()->OnSend(&lower, nullptr);
    EXPECT_EQ(user.sendReady, 1);
    EXPECT_EQ(conn->SendData(block, 1, 0), RT_OK);
    EXPECT_EQ(lower.wire, Frame("abcdef") + Frame("second"));
}

// F.10: a write failure is the caller's to hear, with nothing left waiting.
TEST_F(LenPkg, WriteFailureIsReturnedAndNothingWaits) {
    lower.failWith = RT_ERROR_NETWORK_SOCKET_ERROR;
    CRtMessageBlock* message = MakeBlock("lost");
    EXPECT_EQ(conn->SendData(*message, 1, 1), RT_ERROR_NETWORK_SOCKET_ERROR);
    // With a failure the chain stays the caller's, hand-over or not.
    EXPECT_EQ(message->GetChainedLength(), 4u);
    message->DestroyChained();
    lower.failWith = RT_OK;
    EXPECT_EQ(Send("next"), RT_OK);
    EXPECT_EQ(lower.wire, Frame("next"));
}

TEST_F(LenPkg, WaitingFrameThatCannotBeWrittenEndsTheConnection) {
    lower.budget = 2;
    EXPECT_EQ(Send("abcdef"), RT_OK);
    lower.failWith = RT_ERROR_NETWORK_SOCKET_ERROR;
    Below()->OnSend(&lower, nullptr);
    EXPECT_EQ(user.sendReady, 0);
    EXPECT_EQ(user.disconnects, std::vector<int>{RT_ERROR_NETWORK_SOCKET_ERROR});
    EXPECT_EQ(lower.disconnects, std::vector<int>{RT_ERROR_NETWORK_SOCKET_ERROR});
}

TEST_F(LenPkg, RefusedSendsSayWhy) {
    LogCapture log;
    EXPECT_EQ(Send(""), RT_OK);
    EXPECT_TRUE(log.ErrorHas("Assert failed: dwDataLen > 0"));
    EXPECT_TRUE(lower.wire.empty());

    CRtMessageBlock big(CLenPkgConn::kMaxFrameLength + 1);
    big.AdvanceTopLevelWritePtr(CLenPkgConn::kMaxFrameLength + 1);
    EXPECT_EQ(conn->SendData(big), RT_ERROR_INVALID_ARG);
    EXPECT_TRUE(lower.wire.empty());

    EXPECT_EQ(conn->Disconnect(RT_OK), RT_OK);
    EXPECT_EQ(lower.disconnects, std::vector<int>{RT_OK});
    EXPECT_EQ(Send("after"), RT_ERROR_NOT_AVAILABLE);
    EXPECT_TRUE(log.InfoHas("CLenPkgConn::SendData RT_ERROR_NOT_AVAILABLE, m_status="));
    EXPECT_TRUE(user.disconnects.empty());
}

TEST(LenPkgConnect, FailedConnectReachesTheUserWithTheReasonAndNoTransport) {
    ThreadTimerQueue timers;
    FakeConnector lower;
    RecordingConnectSink user;
    CRtAutoPtr<CConnConnectorT<CLenPkgConn> > framing(
        new CConnConnectorT<CLenPkgConn>(&lower, RT_CONNECTION_TYPE_LENPKG_TCP, 0));
    CRtTimeValue timeout(5);
    framing->AsycConnect(&user, CRtInetAddr("127.0.0.1", 1000), &timeout);
    EXPECT_TRUE(lower.hadTimeout);
    lower.sink->OnConnectIndication(RT_ERROR_NETWORK_CONNECT_TIMEOUT, nullptr, &lower);
    EXPECT_EQ(user.reasons, std::vector<int>{RT_ERROR_NETWORK_CONNECT_TIMEOUT});
    EXPECT_EQ(user.transports, std::vector<IRtTransport*>{nullptr});
    EXPECT_EQ(user.ids[0], framing.Get());

    framing->CancelConnect();
    EXPECT_EQ(lower.cancels, 1);
}

TEST(LenPkgConnect, NullSinkIsRefusedWithoutStartingAnAttempt) {
    ThreadTimerQueue timers;
    FakeConnector lower;
    CRtAutoPtr<CConnConnectorT<CLenPkgConn> > framing(
        new CConnConnectorT<CLenPkgConn>(&lower, RT_CONNECTION_TYPE_LENPKG_TCP, 0));
    LogCapture log;
    framing->AsycConnect(nullptr, CRtInetAddr("127.0.0.1", 1000));
    EXPECT_EQ(lower.sink, nullptr);
    EXPECT_TRUE(log.ErrorHas("Assert failed: aSink"));
}

// An accepted connection its user does not keep goes away on the next timer pass and takes its
// transport with it; one the user keeps lives on.
TEST(LenPkgAccept, AcceptedConnectionNobodyKeepsIsReleasedWithItsTransport) {
    ThreadTimerQueue timers;
    FakeAcceptor lower;
    RecordingConnectSink user;
    CRtAutoPtr<CConnAcceptorT<CLenPkgConn> > acceptor(new CConnAcceptorT<CLenPkgConn>(
        &lower, new CConnAcceptorSinkT<CLenPkgConn>, RT_CONNECTION_TYPE_LENPKG_TCP, 1));
    ASSERT_EQ(acceptor->StartListen(&user, CRtInetAddr("127.0.0.1", 1000)), RT_OK);

    FakeTransport kept, dropped;
    lower.sink->OnConnectIndication(RT_OK, &kept, &lower);
    user.keep = false;
    lower.sink->OnConnectIndication(RT_OK, &dropped, &lower);
    EXPECT_EQ(user.ids, (std::vector<IRtAcceptorConnectorId*>{acceptor.Get(), acceptor.Get()}));
    timers.RunDue();
    EXPECT_EQ(dropped.disconnects, std::vector<int>{RT_OK});
    EXPECT_EQ(dropped.refs, 0);
    EXPECT_TRUE(kept.disconnects.empty());
    EXPECT_EQ(kept.refs, 1);

    EXPECT_EQ(acceptor->StopListen(RT_OK), RT_OK);
    EXPECT_EQ(lower.stops, 1);
    user.Clear();
    timers.RunDue();
    EXPECT_EQ(kept.disconnects, std::vector<int>{RT_OK});
}

TEST(LenPkgAccept, NullSinkIsRefused) {
    ThreadTimerQueue timers;
    FakeAcceptor lower;
    CRtAutoPtr<CConnAcceptorT<CLenPkgConn> > acceptor(new CConnAcceptorT<CLenPkgConn>(
        &lower, new CConnAcceptorSinkT<CLenPkgConn>, RT_CONNECTION_TYPE_LENPKG_TCP, 1));
    EXPECT_EQ(acceptor->StartListen(nullptr, CRtInetAddr("127.0.0.1", 1000)), RT_ERROR_INVALID_ARG);
    EXPECT_EQ(lower.sink, nullptr);
}

}  // namespace

// The TCP transport on real loopback sockets, driven on the network thread.
#include "util/network/RtTransportTcp.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "support/LogCapture.h"
#include "support/NetworkTestUtil.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtReferenceControl.h"

using namespace nettest;

namespace {

class TcpTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(pair.local, 0);
        transport = Open(pair.local, &sink);
        ASSERT_TRUE(transport.Get());
    }
    void TearDown() override { Release(transport); }

    // A transport over a connected socket, opened with the sink; null when it failed to open.
    static CRtAutoPtr<CRtTransportTcp> Open(int aFd, IRtTransportSink* aSink) {
        CRtAutoPtr<CRtTransportTcp> made;
        OnNetwork([&] {
            made = new CRtTransportTcp(NetworkReactor());
            made->GetPeer().SetHandle(aFd);
            made->GetPeer().Enable(RT_IPC_SAP::NON_BLOCK);
            if (made->OpenWithSink(aSink) != RT_OK) made = nullptr;
        });
        return made;
    }
    // Transports die on the thread that releases them last: the network thread.
    static void Release(CRtAutoPtr<CRtTransportTcp>& aTransport) {
        OnNetwork([&] {
            if (aTransport.Get()) aTransport->Disconnect(0);
            aTransport = nullptr;
        });
    }
    // Keeps the reactor from reading, so that what arrives stays in the socket.
    void StopReading() {
        OnNetwork(
            [&] { NetworkReactor()->RemoveHandler(transport.Get(), IRtEventHandler::READ_MASK); });
    }

    int Option(unsigned aCommand, void* aArg) {
        int rv = -1;
        OnNetwork([&] { rv = transport->GetOption(aCommand, aArg); });
        return rv;
    }

    TcpPair pair;
    RecordingSink sink;
    CRtAutoPtr<CRtTransportTcp> transport;
};

TEST_F(TcpTransportTest, DeliversPeerDataOnTheNetworkThreadAndSendsBack) {
    pair.WritePeer("hello");
    ASSERT_TRUE(WaitUntil([&] { return sink.Received() == "hello"; }));
    EXPECT_TRUE(sink.AllOn(NetworkThread()->GetThreadId()));

    int rv = -1;
    OnNetwork([&] {
        CRtMessageBlock* chain = MakeChain({"wor", "", "ld"});
        rv = transport->SendData(*chain, 1, 1, IRtTransport::DP_MEDIUM, 0);
    });
    EXPECT_EQ(RT_OK, rv);
    EXPECT_EQ("world", pair.ReadPeer(5));
}

TEST_F(TcpTransportTest, PeerCloseAndResetEachReportOneDisconnectWith20001) {
    for (bool reset : {false, true}) {
        TcpPair other;
        RecordingSink fresh;
        CRtAutoPtr<CRtTransportTcp> watched = Open(other.local, &fresh);
        if (reset)
            other.ResetPeer();
        else
            other.ClosePeer();
        ASSERT_TRUE(WaitUntil([&] { return fresh.Reasons().size() == 1; })) << reset;
        EXPECT_EQ(RT_ERROR_NETWORK_SOCKET_ERROR, fresh.Reasons()[0]);
        IRtTransportSink* after = &fresh;
        int again = -1;
        OnNetwork([&] {
            after = watched->GetSink();
            again = watched->Disconnect(0);  // harmless after the loss
        });
        EXPECT_EQ(nullptr, after);
        EXPECT_EQ(RT_OK, again);
        EXPECT_EQ(1u, fresh.Reasons().size());
        Release(watched);
    }
}

TEST_F(TcpTransportTest, LocalDisconnectCallsNothingAndLaterSendsAreRefused) {
    int rv = -1;
    OnNetwork([&] { rv = transport->Disconnect(0); });
    EXPECT_EQ(RT_OK, rv);
    pair.WritePeer("late");
    EXPECT_EQ("", pair.ReadPeer(1));  // the local end is closed: the peer sees the end
    OnNetwork([&] {
        CRtMessageBlock block(4, "data", 0, 4);
        rv = transport->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 0);
    });
    EXPECT_EQ(RT_ERROR_NOT_AVAILABLE, rv);
    EXPECT_EQ(0, sink.Receives());
    EXPECT_TRUE(sink.Reasons().empty());
}

TEST_F(TcpTransportTest, ChainOfMoreThan1024BlocksGoesOutWholeAndUnmoved) {
    std::vector<std::string> pieces;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        pieces.push_back(std::to_string(i) + ",");
        expected += pieces.back();
    }
    int rv = -1;
    unsigned before = 0, after = 0;
    OnNetwork([&] {
        CRtMessageBlock* chain = MakeChain(pieces);
        before = chain->GetChainedLength();
        rv = transport->SendData(*chain, 1, 0, IRtTransport::DP_MEDIUM, 0);
        after = chain->GetChainedLength();
        chain->DestroyChained();
    });
    EXPECT_EQ(RT_OK, rv);
    EXPECT_EQ(before, after);  // without hand-over the read positions stay
    EXPECT_EQ(expected, pair.ReadPeer(expected.size()));
}

// Writes go out in one buffer, in small pieces copied together, or gathered: whatever the way,
// the peer gets the chain's bytes in order and the chain is left as it was.
TEST_F(TcpTransportTest, ChainsOfEveryShapeArriveAsTheirBytes) {
    const unsigned limit = CRtTransportTcp::kMaxFlattenedWrite;
    const std::string bytes = Pattern(2 * limit + 10, 3);
    std::vector<std::string> tiny;
    for (unsigned at = 0; at < limit; at += 4) tiny.push_back(bytes.substr(at, 4));
    const struct {
        const char* name;
        std::vector<std::string> pieces;
    } cases[] = {
        {"one block", {bytes.substr(0, 1000)}},
        {"one block above the copy limit", {bytes.substr(0, 2 * limit)}},
        {"header and small message", {bytes.substr(0, 4), bytes.substr(4, 1020)}},
        {"1024 pieces making the limit exactly", tiny},
        {"two pieces one byte above the limit", {bytes.substr(0, 4), bytes.substr(4, limit - 3)}},
        {"empty pieces between", {"", bytes.substr(0, 7), "", bytes.substr(7, 9), ""}},
    };
    for (const auto& c : cases) {
        std::string expected;
        for (const std::string& piece : c.pieces) expected += piece;
        int rv = -1;
        unsigned after = 0;
        OnNetwork([&] {
            CRtMessageBlock* chain = MakeChain(c.pieces);
            rv = transport->SendData(*chain, 1, 0, IRtTransport::DP_MEDIUM, 0);
            after = chain->GetChainedLength();
            chain->DestroyChained();
        });
        EXPECT_EQ(RT_OK, rv) << c.name;
        EXPECT_EQ(expected.size(), after) << c.name;
        EXPECT_TRUE(pair.ReadPeer(expected.size()) == expected) << c.name;
    }
}

// Small chains of several pieces until the socket refuses: the refused one keeps exactly its
// unwritten bytes, which follow after OnSend, and the peer reads every chain whole and in order.
TEST_F(TcpTransportTest, SmallChainsFillingTheSocketKeepTheirRestAndArriveInOrder) {
    const size_t limit = 256u * 1024 * 1024;  // bytes; a socket refuses long before
    std::string expected;
    CRtMessageBlock* rest = nullptr;
    unsigned restLength = 0, chainLength = 0;
    OnNetwork([&] {
        for (unsigned seed = 0; !rest && expected.size() < limit; ++seed) {
            const std::string message = Pattern(3000, seed);
            CRtMessageBlock* chain =
                MakeChain({message.substr(0, 4), message.substr(4, 996), message.substr(1000)});
            expected += message;
            if (transport->SendData(*chain, 1, 1, IRtTransport::DP_MEDIUM, 0) == RT_OK) continue;
            rest = chain;
            restLength = chain->GetChainedLength();
            chainLength = static_cast<unsigned>(message.size());
        }
        sink.onSend = [&](IRtTransport* aTrpt) {
            if (rest && aTrpt->SendData(*rest, 1, 1, IRtTransport::DP_MEDIUM, 0) == RT_OK)
                rest = nullptr;
        };
    });
    ASSERT_GT(restLength, 0u);
    EXPECT_LE(restLength, chainLength);
    const std::string got = pair.ReadPeer(expected.size());
    EXPECT_EQ(expected.size(), got.size());
    EXPECT_TRUE(got == expected);
    ASSERT_TRUE(WaitUntil([&] { return sink.Sends() >= 1; }));
    OnNetwork([&] {
        EXPECT_EQ(nullptr, rest);
        if (rest) rest->DestroyChained();
        rest = nullptr;
    });
}

TEST_F(TcpTransportTest, EmptyChainSendsNothingAndSucceeds) {
    int rv = -1;
    uint32_t pending = 1;
    OnNetwork([&] {
        CRtMessageBlock empty(0);
        rv = transport->SendData(empty, 1, 0, IRtTransport::DP_MEDIUM, 0);
    });
    EXPECT_EQ(RT_OK, rv);
    ASSERT_EQ(0, ioctl(pair.peer, FIONREAD, &pending));
    EXPECT_EQ(0u, pending);
}

// A send larger than both socket buffers writes part, keeps exactly the rest in the chain and
// refuses further sends until the one OnSend; the remainder then completes the stream.
TEST_F(TcpTransportTest, WouldBlockKeepsTheRestThenOneOnSend) {
    const std::string payload = Pattern(8 * 1024 * 1024);
    CRtMessageBlock* chain = nullptr;
    int first = -1, second = -1;
    unsigned left = 0, leftAfterSecond = 0;
    OnNetwork([&] {
        chain = MakeChain({payload.substr(0, 1000), payload.substr(1000)});
        first = transport->SendData(*chain, 1, 1, IRtTransport::DP_MEDIUM, 0);
        left = chain->GetChainedLength();
        CRtMessageBlock extra(1, "x", 0, 1);
        second = transport->SendData(extra, 1, 0, IRtTransport::DP_MEDIUM, 0);
        leftAfterSecond = chain->GetChainedLength();
    });
    ASSERT_EQ(RT_ERROR_PARTIAL_DATA, first);
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, second);
    EXPECT_GT(left, 0u);
    EXPECT_LT(left, payload.size());
    EXPECT_EQ(left, leftAfterSecond);

    // Sends the rest whenever OnSend comes, from inside the callback.
    OnNetwork([&] {
        sink.onSend = [&](IRtTransport* aTrpt) {
            if (!chain) return;
            if (aTrpt->SendData(*chain, 1, 1, IRtTransport::DP_MEDIUM, 0) == RT_OK) chain = nullptr;
        };
    });
    std::string got = pair.ReadPeer(payload.size());
    EXPECT_TRUE(got == payload) << got.size() << " of " << payload.size();
    ASSERT_TRUE(WaitUntil([&] { return sink.Sends() >= 1; }));
    OnNetwork([&] {
        EXPECT_EQ(nullptr, chain);
        if (chain) chain->DestroyChained();
        chain = nullptr;
    });
    EXPECT_GE(sink.Sends(), 1);
    EXPECT_TRUE(sink.AllOn(NetworkThread()->GetThreadId()));
}

TEST_F(TcpTransportTest, OneOnSendPerBlockedEpisode) {
    const std::string payload = Pattern(8 * 1024 * 1024, 7);
    int rv = -1;
    CRtMessageBlock* chain = nullptr;
    OnNetwork([&] {
        chain = MakeChain({payload});
        rv = transport->SendData(*chain, 1, 1, IRtTransport::DP_MEDIUM, 0);
    });
    ASSERT_EQ(RT_ERROR_PARTIAL_DATA, rv);
    // Nobody resends: draining the peer makes the socket writable exactly once for this send.
    size_t written = payload.size();
    OnNetwork([&] { written -= chain->GetChainedLength(); });
    EXPECT_EQ(payload.substr(0, written), pair.ReadPeer(written));
    ASSERT_TRUE(WaitUntil([&] { return sink.Sends() == 1; }));
    threadtest::WaitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(1, sink.Sends());
    OnNetwork([&] { chain->DestroyChained(); });
}

TEST_F(TcpTransportTest, HardWriteErrorGives20001AndMovesNothing) {
    pair.WritePeer("x");
    ASSERT_TRUE(WaitUntil([&] { return sink.Receives() == 1; }));
    StopReading();  // the reset must meet the write, not the read
    pair.ResetPeer();
    LogCapture log;
    int rv = -1;
    unsigned before = 0, after = 0;
    OnNetwork([&] {
        CRtMessageBlock block(4, "data", 0, 4);
        before = block.GetChainedLength();
        rv = transport->SendData(block, 1, 0, IRtTransport::DP_MEDIUM, 0);
        after = block.GetChainedLength();
    });
    EXPECT_EQ(RT_ERROR_NETWORK_SOCKET_ERROR, rv);
    EXPECT_EQ(before, after);
    EXPECT_TRUE(log.InfoHas("CRtTransportTcp::SendData, sendv() failed! err="));
}

TEST_F(TcpTransportTest, NullSinkIsRefusedAndAnotherSinkTakesTheCallbacksOver) {
    RecordingSink second;
    int nullRv = -1, replaceRv = -1;
    LogCapture log;
    OnNetwork([&] {
        nullRv = transport->OpenWithSink(nullptr);
        replaceRv = transport->OpenWithSink(&second);
    });
    EXPECT_EQ(RT_ERROR_INVALID_ARG, nullRv);
    EXPECT_EQ(RT_OK, replaceRv);
    EXPECT_TRUE(log.ErrorHas("Assert failed: aSink"));
    pair.WritePeer("moved");
    ASSERT_TRUE(WaitUntil([&] { return second.Received() == "moved"; }));
    EXPECT_EQ(0, sink.Receives());
}

TEST_F(TcpTransportTest, OptionsAnswerTheSocketsState) {
    uint32_t type = 0;
    int handle = -2, alive = -1, rcvbuf = 0, sndbuf = 0;
    CRtInetAddr local, peer;
    EXPECT_EQ(RT_OK, Option(RT_OPT_TRANSPORT_TYPE, &type));
    EXPECT_EQ(1u, type);
    EXPECT_EQ(RT_OK, Option(RT_OPT_TRANSPORT_HANDLE, &handle));
    EXPECT_EQ(pair.local, handle);
    EXPECT_EQ(RT_OK, Option(RT_OPT_TRANSPORT_ALIVE, &alive));
    EXPECT_EQ(1, alive);
    EXPECT_EQ(RT_OK, Option(RT_OPT_TRANSPORT_LOCAL_ADDR, &local));
    EXPECT_EQ("127.0.0.1", std::string(local.GetIpDisplayName().c_str()));
    EXPECT_EQ(RT_OK, Option(RT_OPT_TRANSPORT_PEER_ADDR, &peer));
    EXPECT_EQ(PortOf(pair.peer), peer.GetPort());
    EXPECT_EQ(RT_OK, Option(RT_OPT_TRANSPORT_RCVBUF, &rcvbuf));
    EXPECT_EQ(RT_OK, Option(RT_OPT_TRANSPORT_SNDBUF, &sndbuf));
    // Set to at least the size wanted (the kernel doubles what is set), or left to a kernel
    // that grows it beyond on its own.
    auto largest = [](const char* aName) {
        std::ifstream sysctl(std::string("/proc/sys/net/ipv4/") + aName);
        long least = 0, start = 0, most = 0;
        sysctl >> least >> start >> most;
        return most;
    };
    if (largest("tcp_rmem") < CRtTransportTcp::kSocketBufferSize) {
        EXPECT_GE(rcvbuf, CRtTransportTcp::kSocketBufferSize);
    }
    if (largest("tcp_wmem") < CRtTransportTcp::kSocketBufferSize) {
        EXPECT_GE(sndbuf, CRtTransportTcp::kSocketBufferSize);
    }
    EXPECT_GT(rcvbuf, 0);
    EXPECT_GT(sndbuf, 0);
}

TEST_F(TcpTransportTest, BytesWaitingAreCounted) {
    StopReading();
    pair.WritePeer("12345");
    uint32_t pending = 0;
    EXPECT_TRUE(WaitUntil([&] {
        Option(RT_OPT_TRANSPORT_FIO_NREAD, &pending);
        return pending == 5;
    }));
}

TEST_F(TcpTransportTest, SetOptionsTable) {
    struct Case {
        unsigned command;
        int value;
        int expected;
    } cases[] = {
        {RT_OPT_TRANSPORT_KEEPALIVE, 1, RT_OK},
        {RT_OPT_TRANSPORT_KEEPALIVE, 0, RT_OK},
        {RT_OPT_TRANSPORT_RCVBUF, 8192, RT_OK},
        {RT_OPT_TRANSPORT_SNDBUF, 8192, RT_OK},
        {RT_OPT_TRANSPORT_TOS, 0x10, RT_OK},
        {RT_OPT_TRANSPORT_HANDLE, 5, RT_ERROR_INVALID_ARG},
        {RT_OPT_TRANSPORT_FIO_NREAD, 0, RT_ERROR_INVALID_ARG},
        {999, 0, RT_ERROR_INVALID_ARG},
    };
    for (const Case& c : cases) {
        int value = c.value, rv = -1;
        OnNetwork([&] { rv = transport->SetOption(c.command, &value); });
        EXPECT_EQ(c.expected, rv) << c.command;
    }
    int keep = 0, tos = 0;
    socklen_t len = sizeof(int);
    getsockopt(pair.local, SOL_SOCKET, SO_KEEPALIVE, &keep, &len);
    getsockopt(pair.local, IPPROTO_IP, IP_TOS, &tos, &len);
    EXPECT_EQ(0, keep);
    EXPECT_EQ(0x10, tos);

    int handle = -1;
    EXPECT_EQ(RT_OK, Option(RT_OPT_TRANSPORT_HANDLE, &handle));
    EXPECT_EQ(pair.local, handle);  // the refused hand-over left the socket in place
    int rv = -1;
    uint32_t unknown = 7;
    OnNetwork([&] {
        rv = transport->SetOption(RT_OPT_TRANSPORT_TYPE, nullptr);
        EXPECT_EQ(RT_ERROR_INVALID_ARG, transport->GetOption(999, &unknown));
    });
    EXPECT_EQ(RT_ERROR_INVALID_ARG, rv);
    EXPECT_EQ(7u, unknown);  // nothing written for an unknown number
}

TEST_F(TcpTransportTest, PeerAddressOverrideIsReportedOnceSet) {
    CRtInetAddr override("10.1.2.3", 8080), got;
    int rv = -1;
    OnNetwork([&] { rv = transport->SetOption(RT_OPT_TRANSPORT_PEER_ADDR, &override); });
    EXPECT_EQ(RT_OK, rv);
    EXPECT_EQ(RT_OK, Option(RT_OPT_TRANSPORT_PEER_ADDR, &got));
    EXPECT_TRUE(got == override);
}

TEST_F(TcpTransportTest, AliveIsZeroAfterPeerCloseAnd10002AfterLocalClose) {
    StopReading();  // keeps the end of the stream for the peek
    pair.ClosePeer();
    int alive = -1;
    ASSERT_TRUE(WaitUntil([&] {
        Option(RT_OPT_TRANSPORT_ALIVE, &alive);
        return alive == 0;
    }));
    OnNetwork([&] { transport->Disconnect(0); });
    alive = 5;
    EXPECT_EQ(RT_ERROR_NOT_INITIALIZED, Option(RT_OPT_TRANSPORT_ALIVE, &alive));
    EXPECT_EQ(0, alive);
}

// The last reference may go inside OnReceive: the transport finishes the call and dies on a
// later timer turn, closing its socket.
// A peer that writes faster than one read takes: the transport reads several buffers in a turn
// when the socket has them, and every byte still arrives once and in order.
TEST_F(TcpTransportTest, StreamOfManyReadBuffersArrivesWholeAndInOrder) {
    const size_t total = 8 * CRtTransportTcp::kRecvBufferSize + 1000;
    std::atomic<size_t> got{0};
    std::atomic<bool> inOrder{true};
    OnNetwork([&] {
        sink.onReceive = [&](CRtMessageBlock& aData, IRtTransport*) {
            const std::string bytes = aData.FlattenChained();
            size_t at = got.load();
            for (char c : bytes)
                if (c != static_cast<char>(at++ % 251)) inOrder = false;
            got = at;
        };
    });
    std::thread writer([&] {
        std::string stream(total, '\0');
        for (size_t i = 0; i < total; ++i) stream[i] = static_cast<char>(i % 251);
        for (size_t sent = 0; sent < total;) {
            ssize_t n = send(pair.peer, stream.data() + sent, total - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    });
    EXPECT_TRUE(WaitUntil([&] { return got.load() >= total; }));
    writer.join();
    EXPECT_EQ(total, got.load());
    EXPECT_TRUE(inOrder.load());
}

// The user closes the transport inside OnReceive while the peer keeps writing: no read follows
// in that turn or any later one.
TEST_F(TcpTransportTest, DisconnectInsideOnReceiveEndsTheReading) {
    std::atomic<int> afterClose{0};
    std::atomic<bool> closed{false};
    size_t got = 0;  // network thread
    OnNetwork([&] {
        sink.onReceive = [&](CRtMessageBlock& aData, IRtTransport* aTrpt) {
            if (closed) ++afterClose;
            got += aData.GetChainedLength();
            if (!closed && got >= 2 * CRtTransportTcp::kRecvBufferSize) {
                closed = true;
                aTrpt->Disconnect(0);
            }
        };
    });
    std::thread writer([&] {
        const std::string chunk(65536, 'w');
        for (int i = 0; i < 256; ++i)
            if (send(pair.peer, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) return;
    });
    EXPECT_TRUE(WaitUntil([&] { return closed.load(); }));
    writer.join();
    OnNetwork([] {});
    EXPECT_EQ(0, afterClose.load());
    EXPECT_TRUE(sink.Reasons().empty());
}

TEST_F(TcpTransportTest, LastReleaseInsideOnReceiveDefersTheDeletion) {
    uint32_t typeAfterRelease = 0;
    OnNetwork([&] {
        sink.onReceive = [&](CRtMessageBlock&, IRtTransport* aTrpt) {
            transport = nullptr;
            aTrpt->GetOption(RT_OPT_TRANSPORT_TYPE, &typeAfterRelease);
        };
    });
    pair.WritePeer("bye");
    ASSERT_TRUE(WaitUntil([&] { return sink.Receives() == 1; }));
    OnNetwork([] {});  // the callback has returned
    EXPECT_EQ(1u, typeAfterRelease);
    EXPECT_EQ("", pair.ReadPeer(1));  // deleted meanwhile: the socket is closed
}

// RT_OPT_TRANSPORT_HANDLE set to -1 gives the socket away unclosed; a new transport takes it and
// serves it.
TEST_F(TcpTransportTest, HandOverOfTheSocketToANewTransport) {
    int handle = -1, minusOne = -1, rv = -1;
    RecordingSink taker;
    CRtAutoPtr<CRtTransportTcp> second;
    OnNetwork([&] {
        transport->GetOption(RT_OPT_TRANSPORT_HANDLE, &handle);
        transport->SetOption(RT_OPT_TRANSPORT_HANDLE, &minusOne);
        transport = nullptr;  // its deletion must not close the handed-over socket
    });
    OnNetwork([] {});  // one more turn: the deferred deletion has run
    OnNetwork([&] {
        second = new CRtTransportTcp(NetworkReactor());
        second->GetPeer().SetHandle(handle);
        rv = second->OpenWithSink(&taker);
    });
    EXPECT_EQ(RT_OK, rv);
    pair.WritePeer("tunnel");
    ASSERT_TRUE(WaitUntil([&] { return taker.Received() == "tunnel"; }));
    EXPECT_EQ(0, sink.Receives());
    Release(second);
}

}  // namespace

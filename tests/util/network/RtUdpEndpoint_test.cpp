// UDP endpoints, their manager and UDP transports on real loopback sockets, driven on the
// network thread: sharing one socket, demultiplexing by peer, listening, the reliable-UDP opener.
#include "util/network/RtUdpEndpoint.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/LogCapture.h"
#include "support/NetworkTestUtil.h"
#include "support/RudpWireTestUtil.h"
#include "util/network/RtTransportUdp.h"
#include "util/network/RtUdpBatchIo.h"
#include "util/network/RtUdpEndpointManager.h"

using namespace nettest;

namespace {

// A plain datagram socket of the test on 127.0.0.1.
class UdpPeer {
public:
    UdpPeer() {
        m_Fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in sa = Loopback(0);
        bind(m_Fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
        timeval tv = {0, 300000};
        setsockopt(m_Fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    }
    ~UdpPeer() { close(m_Fd); }
    int Fd() const { return m_Fd; }
    unsigned short Port() const { return PortOf(m_Fd); }
    CRtInetAddr Addr() const { return CRtInetAddr("127.0.0.1", Port()); }
    void SendTo(unsigned short aPort, const std::string& aBytes) const {
        sockaddr_in sa = Loopback(aPort);
        sendto(m_Fd, aBytes.data(), aBytes.size(), 0, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    }
    // One datagram, or "<none>" after the time-out.
    std::string Recv() const {
        char buffer[70000];
        ssize_t n = recv(m_Fd, buffer, sizeof(buffer), 0);
        return n < 0 ? "<none>" : std::string(buffer, static_cast<size_t>(n));
    }

private:
    int m_Fd;
};

class FakeAcceptor : public IRtAcceptor {
public:
    uint32_t AddReference() override { return 1; }
    uint32_t ReleaseReference() override { return 1; }
    int IsConnector() override { return 0; }
    RtResult StartListen(IRtAcceptorConnectorSink*, const CRtInetAddr&) override { return 0; }
    RtResult StopListen(int) override { return 0; }
};

// Takes every announced transport, opening it with a recording sink of its own.
class AcceptSink : public IRtAcceptorConnectorSink {
public:
    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        reasons.push_back(aReason);
        ids.push_back(aRequestId);
        transports.push_back(aTrpt);
        sinks.push_back(std::make_unique<RecordingSink>());
        aTrpt->OpenWithSink(sinks.back().get());
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return transports.size();
    }
    RecordingSink& Sink(size_t aIndex) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return *sinks[aIndex];
    }

    std::vector<int> reasons;
    std::vector<IRtAcceptorConnectorId*> ids;
    std::vector<CRtAutoPtr<IRtTransport>> transports;
    std::vector<std::unique_ptr<RecordingSink>> sinks;

private:
    std::mutex m_Mutex;
};

class UdpEndpointTest : public ::testing::Test {
protected:
    void TearDown() override {
        OnNetwork([this] {
            for (auto& t : opened) t->Disconnect(0);
            opened.clear();
            for (auto& t : accept.transports) t->Disconnect(0);
            accept.transports.clear();
            if (listening) Manager()->StopListen(listenAddr);
        });
        OnNetwork([] {});  // deferred deletions run
    }

    static CRtUdpEndpointManager* Manager() { return CRtUdpEndpointManager::Instance(); }

    // The transports' sinks belong to the fixture: they outlive the transports, which stay
    // open, and may still receive, until TearDown has closed them.
    RecordingSink& NewSink() {
        sinks.push_back(std::make_unique<RecordingSink>());
        return *sinks.back();
    }

    // A transport to aPeer from aLocal (or a new socket), opened with aSink and kept.
    CRtTransportUdp* Connect(const CRtInetAddr& aPeer, const CRtInetAddr* aLocal,
                             IRtTransportSink* aSink, int* aResult = nullptr) {
        CRtTransportUdp* made = nullptr;
        int rv = -1;
        OnNetwork([&] {
            rv = Manager()->Connect(aPeer, aLocal, made);
            if (rv == RT_OK) {
                made->OpenWithSink(aSink);
                opened.push_back(made);
            }
        });
        if (aResult) *aResult = rv;
        return rv == RT_OK ? made : nullptr;
    }
    int Listen(int aRudp) {
        listenAddr = CRtInetAddr("127.0.0.1", FreeLoopbackPort(SOCK_DGRAM));
        int rv = -1;
        OnNetwork([&] { rv = Manager()->StartListen(&acceptor, &accept, listenAddr, aRudp); });
        listening = rv == RT_OK;
        return rv;
    }
    template <class T>
    T Get(CRtTransportUdp* aTransport, unsigned aCommand) {
        T value{};
        OnNetwork([&] { aTransport->GetOption(aCommand, &value); });
        return value;
    }
    int Send(CRtTransportUdp* aTransport, CRtMessageBlock& aData, int aHandOver = 0) {
        int rv = -1;
        OnNetwork(
            [&] { rv = aTransport->SendData(aData, 1, aHandOver, IRtTransport::DP_MEDIUM, 0); });
        return rv;
    }

    std::vector<CRtAutoPtr<CRtTransportUdp>> opened;
    FakeAcceptor acceptor;
    AcceptSink accept;
    std::vector<std::unique_ptr<RecordingSink>> sinks;
    CRtInetAddr listenAddr;
    bool listening = false;
};

TEST_F(UdpEndpointTest, TransportsOfOneLocalAddressShareTheSocketAndSeeOnlyTheirPeer) {
    UdpPeer a, b;
    RecordingSink& sinkA = NewSink();
    RecordingSink& sinkB = NewSink();
    CRtTransportUdp* ta = Connect(a.Addr(), nullptr, &sinkA);
    ASSERT_TRUE(ta);
    CRtInetAddr local = Get<CRtInetAddr>(ta, RT_OPT_TRANSPORT_LOCAL_ADDR);
    ASSERT_NE(0, local.GetPort());
    CRtTransportUdp* tb = Connect(b.Addr(), &local, &sinkB);
    ASSERT_TRUE(tb);
    EXPECT_EQ(Get<int>(ta, RT_OPT_TRANSPORT_HANDLE), Get<int>(tb, RT_OPT_TRANSPORT_HANDLE));

    a.SendTo(local.GetPort(), "from a");
    b.SendTo(local.GetPort(), "from b");
    ASSERT_TRUE(WaitUntil([&] { return sinkA.Receives() == 1 && sinkB.Receives() == 1; }));
    EXPECT_EQ("from a", sinkA.Received());
    EXPECT_EQ("from b", sinkB.Received());
    EXPECT_TRUE(sinkA.AllOn(NetworkThread()->GetThreadId()));

    CRtMessageBlock reply(5, "reply", 0, 5);
    EXPECT_EQ(RT_OK, Send(tb, reply));
    EXPECT_EQ("reply", b.Recv());
    EXPECT_EQ("<none>", a.Recv());
}

TEST_F(UdpEndpointTest, SecondTransportToOnePeerIsRefusedOnTheSameLocalAddressOnly) {
    UdpPeer a;
    RecordingSink& sink = NewSink();
    RecordingSink& other = NewSink();
    CRtTransportUdp* first = Connect(a.Addr(), nullptr, &sink);
    ASSERT_TRUE(first);
    CRtInetAddr local = Get<CRtInetAddr>(first, RT_OPT_TRANSPORT_LOCAL_ADDR);
    LogCapture log;
    int rv = -1;
    EXPECT_EQ(nullptr, Connect(a.Addr(), &local, &other, &rv));
    EXPECT_EQ(RT_ERROR_FOUND, rv);
    EXPECT_TRUE(log.InfoHas("CRtUdpEndpoint::Connect, transport found!"));
    CRtTransportUdp* elsewhere = Connect(a.Addr(), nullptr, &other);
    ASSERT_TRUE(elsewhere);
    EXPECT_NE(Get<int>(first, RT_OPT_TRANSPORT_HANDLE),
              Get<int>(elsewhere, RT_OPT_TRANSPORT_HANDLE));
}

TEST_F(UdpEndpointTest, ListeningAnnouncesANewPeerThenDeliversItsFirstDatagram) {
    ASSERT_EQ(RT_OK, Listen(0));
    UdpPeer a, b;
    a.SendTo(listenAddr.GetPort(), "hello");
    b.SendTo(listenAddr.GetPort(), "hi");
    ASSERT_TRUE(WaitUntil([&] { return accept.Count() == 2; }));
    ASSERT_TRUE(WaitUntil(
        [&] { return accept.Sink(0).Receives() == 1 && accept.Sink(1).Receives() == 1; }));
    OnNetwork([&] {
        EXPECT_EQ(RT_OK, accept.reasons[0]);
        EXPECT_EQ(&acceptor, accept.ids[0]);
        EXPECT_EQ(1, static_cast<CRtTransportUdp*>(accept.transports[0].Get())->IsAcceptor());
    });
    EXPECT_EQ("hello", accept.Sink(0).Received());
    EXPECT_EQ("hi", accept.Sink(1).Received());

    a.SendTo(listenAddr.GetPort(), "again");  // a known peer makes nothing new
    ASSERT_TRUE(WaitUntil([&] { return accept.Sink(0).Receives() == 2; }));
    EXPECT_EQ(2u, accept.Count());
    OnNetwork([&] {
        CRtMessageBlock reply(3, "ack", 0, 3);
        accept.transports[0]->SendData(reply, 1, 0, IRtTransport::DP_MEDIUM, 0);
    });
    EXPECT_EQ("ack", a.Recv());
}

// The opener is echoed without anything being made for it; only the connect request that
// follows the echo makes a transport.
TEST_F(UdpEndpointTest, ReliableUdpListenerEchoesTheOpenerAndOpensForTheConnectRequest) {
    ASSERT_EQ(RT_OK, Listen(1));
    UdpPeer a;
    const std::string opener("\x00\xff", 2);
    const std::string request = rudpwire::ConnectRequestDatagram();
    for (const std::string& junk :
         {std::string("x"), std::string("\x00\xfe", 2), std::string("\x00\xff\x00", 3),
          std::string("\xff\x00", 2), request.substr(0, request.size() - 1)})
        a.SendTo(listenAddr.GetPort(), junk);
    a.SendTo(listenAddr.GetPort(), opener);
    EXPECT_EQ(opener, a.Recv());
    EXPECT_EQ(0u, accept.Count());
    a.SendTo(listenAddr.GetPort(), request);
    ASSERT_TRUE(WaitUntil([&] { return accept.Count() == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return accept.Sink(0).Receives() == 1; }));
    EXPECT_EQ(request, accept.Sink(0).Received());
}

// A request the listener cannot take is refused at once, as a connection in the handshake
// refuses it, and nothing is kept for it: the sync that came before was echoed without state.
TEST_F(UdpEndpointTest, ReliableUdpListenerRefusesABadConnectRequestWithoutAConnection) {
    ASSERT_EQ(RT_OK, Listen(1));
    // Message 0 acknowledged, then the unreliable connect response {1, 53}.
    const std::string refusal("\xe3\x00\x00\x02\x0c\x80\x01\x35", 8);
    const std::string good = rudpwire::ConnectRequestPayload();
    struct {
        const char* what;
        std::string payload;
    } cases[] = {
        {"version 2", rudpwire::ConnectRequestPayload(2)},
        {"magic reversed", rudpwire::ConnectRequestPayload(1, 0x78563412)},
        {"ten bytes", good.substr(0, 10)},
    };
    LogCapture log;
    for (auto& c : cases) {
        UdpPeer peer;
        peer.SendTo(listenAddr.GetPort(), std::string("\x00\xff", 2));
        EXPECT_EQ(std::string("\x00\xff", 2), peer.Recv()) << c.what;
        peer.SendTo(listenAddr.GetPort(), rudpwire::ConnectRequestDatagram(c.payload));
        EXPECT_EQ(rudpwire::Hex(refusal), rudpwire::Hex(peer.Recv())) << c.what;
    }
    EXPECT_TRUE(log.InfoHas("CRtUdpEndpoint::RefuseConnectRequest, handshake failed!"));
    EXPECT_EQ(0u, accept.Count());
    // A good request still opens.
    UdpPeer client;
    client.SendTo(listenAddr.GetPort(), rudpwire::ConnectRequestDatagram());
    ASSERT_TRUE(WaitUntil([&] { return accept.Count() == 1; }));
}

TEST_F(UdpEndpointTest, EndpointThatDoesNotListenDropsUnknownPeers) {
    UdpPeer a, stranger;
    RecordingSink& sink = NewSink();
    CRtTransportUdp* ta = Connect(a.Addr(), nullptr, &sink);
    ASSERT_TRUE(ta);
    unsigned short port = Get<CRtInetAddr>(ta, RT_OPT_TRANSPORT_LOCAL_ADDR).GetPort();
    stranger.SendTo(port, "who?");
    a.SendTo(port, "me");
    ASSERT_TRUE(WaitUntil([&] { return sink.Receives() == 1; }));
    EXPECT_EQ("me", sink.Received());
}

TEST_F(UdpEndpointTest, LongDatagramIsCutAndEmptyOneIsNotDelivered) {
    UdpPeer a;
    RecordingSink& sink = NewSink();
    CRtTransportUdp* ta = Connect(a.Addr(), nullptr, &sink);
    ASSERT_TRUE(ta);
    unsigned short port = Get<CRtInetAddr>(ta, RT_OPT_TRANSPORT_LOCAL_ADDR).GetPort();
    const std::string big = Pattern(20000);
    a.SendTo(port, big);
    ASSERT_TRUE(WaitUntil([&] { return sink.Receives() == 1; }));
    EXPECT_EQ(big.substr(0, CRtUdpEndpoint::kRecvBufferSize), sink.Received());
    a.SendTo(port, "");
    a.SendTo(port, "after");
    ASSERT_TRUE(WaitUntil([&] { return sink.Receives() == 2; }));
    EXPECT_EQ(big.substr(0, CRtUdpEndpoint::kRecvBufferSize) + "after", sink.Received());
}

// Distinct 1,000-byte datagrams "d00", "d01", ... and their gather array.
struct DatagramRun {
    explicit DatagramRun(size_t aCount) {
        for (size_t i = 0; i < aCount; ++i) {
            std::string d = "d" + std::to_string(100 + i).substr(1);
            d.resize(1000, static_cast<char>('a' + i % 26));
            datagrams.push_back(d);
        }
        for (std::string& d : datagrams) iov.push_back({&d[0], d.size()});
    }
    std::string Joined() const {
        std::string all;
        for (const std::string& d : datagrams) all += d;
        return all;
    }
    std::vector<std::string> datagrams;
    std::vector<iovec> iov;
};

TEST_F(UdpEndpointTest, ARunOfOnePeersDatagramsComesInOneReadAndIsDeliveredOnceEachInOrder) {
    UdpPeer a;
    RecordingSink& sink = NewSink();
    CRtTransportUdp* ta = Connect(a.Addr(), nullptr, &sink);
    ASSERT_TRUE(ta);
    const CRtInetAddr local = Get<CRtInetAddr>(ta, RT_OPT_TRANSPORT_LOCAL_ADDR);
    // The socket takes a run as one read: fewer system calls for a burst.
    int coalescing = 0;
    socklen_t length = sizeof(coalescing);
    ASSERT_EQ(0, getsockopt(Get<int>(ta, RT_OPT_TRANSPORT_HANDLE), IPPROTO_UDP, 104 /* UDP_GRO */,
                            &coalescing, &length));
    EXPECT_EQ(1, coalescing);
    DatagramRun run(100);
    CRtUdpBatchIo sender;
    const sockaddr_in to = Loopback(local.GetPort());
    ASSERT_EQ(100, sender.SendTo(a.Fd(), run.iov.data(), 100,
                                 reinterpret_cast<const sockaddr*>(&to), sizeof(to)));
    ASSERT_TRUE(WaitUntil([&] { return sink.Receives() >= 100; }));
    EXPECT_EQ(100, sink.Receives());
    EXPECT_EQ(run.Joined(), sink.Received());
}

TEST_F(UdpEndpointTest, SendDatagramsHandsARunToTheSocketAndThePeerGetsEachOnceInOrder) {
    UdpPeer a;
    RecordingSink& sink = NewSink();
    CRtTransportUdp* ta = Connect(a.Addr(), nullptr, &sink);
    ASSERT_TRUE(ta);
    DatagramRun run(70);
    unsigned sent = 0;
    int rv = -1;
    OnNetwork([&] { rv = ta->SendDatagrams(run.iov.data(), 70, sent); });
    EXPECT_EQ(RT_OK, rv);
    EXPECT_EQ(70u, sent);
    for (const std::string& expected : run.datagrams) ASSERT_EQ(expected, a.Recv());
    EXPECT_EQ("<none>", a.Recv());

    OnNetwork([&] { rv = ta->SendDatagrams(run.iov.data(), 0, sent); });
    EXPECT_EQ(RT_OK, rv);
    OnNetwork([&] { ta->Disconnect(0); });
    OnNetwork([&] { rv = ta->SendDatagrams(run.iov.data(), 1, sent); });
    EXPECT_EQ(RT_ERROR_NOT_INITIALIZED, rv);
    EXPECT_EQ(0u, sent);
}

TEST_F(UdpEndpointTest, SendResultsTable) {
    UdpPeer a;
    RecordingSink& sink = NewSink();
    CRtTransportUdp* ta = Connect(a.Addr(), nullptr, &sink);
    ASSERT_TRUE(ta);

    CRtMessageBlock empty(0);
    EXPECT_EQ(RT_OK, Send(ta, empty));
    EXPECT_EQ("<none>", a.Recv());

    std::vector<std::string> pieces(CRtTransportUdp::kMaxIovPerDatagram, "p");
    CRtMessageBlock* most = MakeChain(pieces);
    EXPECT_EQ(RT_OK, Send(ta, *most, 1));  // handed over and destroyed
    EXPECT_EQ(std::string(pieces.size(), 'p'), a.Recv());

    pieces.push_back("q");
    CRtMessageBlock* tooMany = MakeChain(pieces);
    EXPECT_EQ(RT_ERROR_INVALID_ARG, Send(ta, *tooMany, 1));  // never sent cut
    EXPECT_EQ("<none>", a.Recv());
    OnNetwork([&] { tooMany->DestroyChained(); });

    CRtMessageBlock oversize(70000);
    oversize.AdvanceTopLevelWritePtr(70000);
    EXPECT_EQ(RT_ERROR_NETWORK_SOCKET_ERROR, Send(ta, oversize));

    OnNetwork([&] { ta->Disconnect(0); });
    CRtMessageBlock late(4, "late", 0, 4);
    EXPECT_EQ(RT_ERROR_NOT_INITIALIZED, Send(ta, late));
    int value = 0;
    int rv = -1;
    OnNetwork([&] { rv = ta->GetOption(RT_OPT_TRANSPORT_TYPE, &value); });
    EXPECT_EQ(RT_ERROR_NETWORK_CONNECTION_CLOSED, rv);
}

TEST_F(UdpEndpointTest, OptionsTableAndSharedSocketOptions) {
    UdpPeer a, b;
    RecordingSink& sink = NewSink();
    CRtTransportUdp* ta = Connect(a.Addr(), nullptr, &sink);
    ASSERT_TRUE(ta);
    CRtInetAddr local = Get<CRtInetAddr>(ta, RT_OPT_TRANSPORT_LOCAL_ADDR);
    CRtTransportUdp* tb = Connect(b.Addr(), &local, &sink);
    ASSERT_TRUE(tb);

    EXPECT_EQ(2u, Get<uint32_t>(ta, RT_OPT_TRANSPORT_TYPE));
    EXPECT_EQ(1, Get<int>(ta, RT_OPT_TRANSPORT_ALIVE));
    EXPECT_TRUE(Get<CRtInetAddr>(ta, RT_OPT_TRANSPORT_PEER_ADDR) == a.Addr());
    EXPECT_EQ("0.0.0.0", std::string(local.GetIpDisplayName().c_str()));  // bound to any

    struct Case {
        bool set;
        unsigned command;
        int expected;
    } cases[] = {
        {true, RT_OPT_TRANSPORT_KEEPALIVE, RT_ERROR_INVALID_ARG},
        {false, RT_OPT_TRANSPORT_KEEPALIVE, RT_ERROR_INVALID_ARG},
        {true, RT_OPT_TRANSPORT_TOS, RT_OK},
        {true, 999, RT_ERROR_INVALID_ARG},
        {false, 999, RT_ERROR_INVALID_ARG},
    };
    for (const Case& c : cases) {
        int value = 0x10, rv = -1;
        OnNetwork([&] {
            rv = c.set ? ta->SetOption(c.command, &value) : ta->GetOption(c.command, &value);
        });
        EXPECT_EQ(c.expected, rv) << c.set << " " << c.command;
    }
    int rv = -1;
    OnNetwork([&] { rv = ta->GetOption(RT_OPT_TRANSPORT_TYPE, nullptr); });
    EXPECT_EQ(RT_ERROR_INVALID_ARG, rv);

    int small = 20000;
    OnNetwork([&] { rv = ta->SetOption(RT_OPT_TRANSPORT_RCVBUF, &small); });
    EXPECT_EQ(RT_OK, rv);
    EXPECT_EQ(Get<int>(ta, RT_OPT_TRANSPORT_RCVBUF), Get<int>(tb, RT_OPT_TRANSPORT_RCVBUF));
    EXPECT_LT(Get<int>(tb, RT_OPT_TRANSPORT_RCVBUF), 2 * CRtUdpEndpoint::kSocketBufferSize);
}

TEST_F(UdpEndpointTest, StopListenClosesOnlyAcceptedTransportsWithoutCallbacks) {
    ASSERT_EQ(RT_OK, Listen(0));
    UdpPeer a, b;
    a.SendTo(listenAddr.GetPort(), "in");
    ASSERT_TRUE(WaitUntil([&] { return accept.Count() == 1; }));
    RecordingSink& outSink = NewSink();
    CRtTransportUdp* out =
        Connect(b.Addr(), &listenAddr, &outSink);  // shares the listener's socket
    ASSERT_TRUE(out);

    OnNetwork([&] { Manager()->StopListen(listenAddr); });
    listening = false;
    EXPECT_TRUE(accept.Sink(0).Reasons().empty());
    a.SendTo(listenAddr.GetPort(), "ignored");
    b.SendTo(listenAddr.GetPort(), "still served");
    ASSERT_TRUE(WaitUntil([&] { return outSink.Receives() == 1; }));
    EXPECT_EQ(1, accept.Sink(0).Receives());
    EXPECT_EQ(1u, accept.Count());

    LogCapture log;
    OnNetwork([&] { out->Disconnect(0); });
    EXPECT_TRUE(log.InfoHas("CRtUdpEndpoint::RemoveTransport, trpt & acceptor empty."));
}

TEST_F(UdpEndpointTest, ListenTwiceOrWithoutSinkIsRefused) {
    ASSERT_EQ(RT_OK, Listen(0));
    int twice = -1, noSink = -1;
    CRtInetAddr other("127.0.0.1", FreeLoopbackPort(SOCK_DGRAM));
    LogCapture log;
    OnNetwork([&] {
        twice = Manager()->StartListen(&acceptor, &accept, listenAddr, 0);
        noSink = Manager()->StartListen(&acceptor, nullptr, other, 0);
    });
    EXPECT_EQ(RT_ERROR_ALREADY_INITIALIZED, twice);
    EXPECT_EQ(RT_ERROR_INVALID_ARG, noSink);
    EXPECT_TRUE(log.InfoHas("CRtUdpEndpoint::StartListen, already listen!"));
}

TEST_F(UdpEndpointTest, ListenOnAnAddressAConnectOpenedUsesItsSocket) {
    UdpPeer a, b;
    RecordingSink& sink = NewSink();
    CRtTransportUdp* ta = Connect(a.Addr(), nullptr, &sink);
    ASSERT_TRUE(ta);
    listenAddr = Get<CRtInetAddr>(ta, RT_OPT_TRANSPORT_LOCAL_ADDR);
    int rv = -1;
    OnNetwork([&] { rv = Manager()->StartListen(&acceptor, &accept, listenAddr, 0); });
    ASSERT_EQ(RT_OK, rv);
    listening = true;
    b.SendTo(listenAddr.GetPort(), "new");
    ASSERT_TRUE(WaitUntil([&] { return accept.Count() == 1; }));
}

// Sockets are bound without address reuse: the old socket closes with the deferred deletion.
TEST_F(UdpEndpointTest, RelistenRightAfterStopListenWaitsForTheDeferredClose) {
    ASSERT_EQ(RT_OK, Listen(0));
    int immediately = -1, later = -1;
    OnNetwork([&] {
        Manager()->StopListen(listenAddr);
        immediately = Manager()->StartListen(&acceptor, &accept, listenAddr, 0);
    });
    OnNetwork([&] { later = Manager()->StartListen(&acceptor, &accept, listenAddr, 0); });
    EXPECT_EQ(RT_ERROR_NETWORK_SOCKET_ERROR, immediately);
    EXPECT_EQ(RT_OK, later);
}

}  // namespace

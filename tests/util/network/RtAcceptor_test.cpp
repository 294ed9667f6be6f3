// The TCP and UDP acceptors on the network thread with real loopback sockets: listening,
// refusals, one indication per accepted connection, and what happens to connections the sink
// does not keep.
#include <gtest/gtest.h>

#include "support/ConnectTestUtil.h"
#include "support/LogCapture.h"
#include "support/RudpWireTestUtil.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtAcceptorTcp.h"
#include "util/network/RtAcceptorUdp.h"

using conntest::ConnectRecorder;
using nettest::OnNetwork;

namespace {

template <class AcceptorType>
class Listening {
public:
    Listening() {
        OnNetwork([&] { acceptor = new AcceptorType; });
    }
    ~Listening() {
        OnNetwork([&] {
            sink.ReleaseAll();
            acceptor = nullptr;
        });
    }
    RtResult Start(const CRtInetAddr& aAddr, IRtAcceptorConnectorSink* aSink) {
        RtResult rv = -1;
        OnNetwork([&] { rv = acceptor->StartListen(aSink, aAddr); });
        return rv;
    }
    RtResult Start(const CRtInetAddr& aAddr) { return Start(aAddr, &sink); }
    void Stop() {
        OnNetwork([&] { acceptor->StopListen(RT_OK); });
    }

    ConnectRecorder sink;
    CRtAutoPtr<AcceptorType> acceptor;
};

TEST(AcceptorTcp, ReportsEachAcceptedConnectionOnceWithItsOwnTransport) {
    Listening<CRtAcceptorTcp> tcp;
    unsigned short port = FreeLoopbackPort();
    ASSERT_EQ(tcp.Start(CRtInetAddr("127.0.0.1", port)), RT_OK);
    int clients[3];
    for (int& client : clients) client = conntest::ConnectTo(port);
    ASSERT_TRUE(tcp.sink.WaitFor(3));
    for (size_t i = 0; i < 3; ++i) {
        ConnectRecorder::Indication got = tcp.sink.At(i);
        EXPECT_EQ(got.reason, RT_OK);
        EXPECT_EQ(got.id, tcp.acceptor.Get());
        ASSERT_TRUE(got.transport);
        for (size_t j = 0; j < i; ++j) EXPECT_NE(got.transport, tcp.sink.At(j).transport);
    }
    for (int client : clients) close(client);
}

TEST(AcceptorTcp, TransportTheSinkDoesNotKeepIsReleasedAndItsPeerSeesTheClose) {
    Listening<CRtAcceptorTcp> tcp;
    tcp.sink.keep = false;
    unsigned short port = FreeLoopbackPort();
    ASSERT_EQ(tcp.Start(CRtInetAddr("127.0.0.1", port)), RT_OK);
    int client = conntest::ConnectTo(port);
    ASSERT_GE(client, 0);
    EXPECT_TRUE(conntest::PeerClosed(client));
    close(client);
}

TEST(AcceptorTcp, SecondStartIsRefusedAndTheFirstSocketStaysOpen) {
    Listening<CRtAcceptorTcp> tcp;
    unsigned short port = FreeLoopbackPort();
    ASSERT_EQ(tcp.Start(CRtInetAddr("127.0.0.1", port)), RT_OK);
    EXPECT_EQ(tcp.Start(CRtInetAddr("127.0.0.1", FreeLoopbackPort())), RT_ERROR_ALREADY_INITIALIZED);
    int client = conntest::ConnectTo(port);
    EXPECT_GE(client, 0);
    EXPECT_TRUE(tcp.sink.WaitFor(1));
    close(client);
}

TEST(AcceptorTcp, BusyAddressFailsWithASocketErrorAndAnotherAddressWorksAfter) {
    conntest::RawListener busy;
    Listening<CRtAcceptorTcp> tcp;
    LogCapture log;
    EXPECT_EQ(tcp.Start(CRtInetAddr("127.0.0.1", busy.port)), RT_ERROR_NETWORK_SOCKET_ERROR);
    EXPECT_TRUE(log.ErrorHas("CRtAcceptorTcp::StartListen, bind() failed! addr=127.0.0.1 port=" +
                             std::to_string(busy.port) + " err="));
    EXPECT_EQ(tcp.Start(CRtInetAddr("127.0.0.1", FreeLoopbackPort())), RT_OK);
}

TEST(AcceptorTcp, NullSinkIsRefused) {
    Listening<CRtAcceptorTcp> tcp;
    LogCapture log;
    EXPECT_EQ(tcp.Start(CRtInetAddr("127.0.0.1", FreeLoopbackPort()), nullptr), RT_ERROR_INVALID_ARG);
    EXPECT_TRUE(log.ErrorHas("Assert failed: aSink"));
}

TEST(AcceptorTcp, ReleasingAListeningAcceptorClosesItsSocket) {
    unsigned short port = FreeLoopbackPort();
    {
        Listening<CRtAcceptorTcp> tcp;
        ASSERT_EQ(tcp.Start(CRtInetAddr("127.0.0.1", port)), RT_OK);
    }
    EXPECT_EQ(conntest::ConnectTo(port), -1);
}

// A datagram socket of the test's on 127.0.0.1.
struct UdpPeer {
    UdpPeer() {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in sa = nettest::Loopback(0);
        bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
        nettest::BoundBlockingCalls(fd);
    }
    ~UdpPeer() { close(fd); }
    void SendTo(unsigned short aPort, const std::string& aBytes) {
        sockaddr_in to = nettest::Loopback(aPort);
        sendto(fd, aBytes.data(), aBytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    }
    int fd;
};

unsigned short FreeUdpPort() {
    UdpPeer probe;
    return nettest::PortOf(probe.fd);
}

TEST(AcceptorUdp, FirstDatagramOfANewPeerMakesATransportForIt) {
    Listening<CRtAcceptorUdp> udp;
    unsigned short port = FreeUdpPort();
    ASSERT_EQ(udp.Start(CRtInetAddr("127.0.0.1", port)), RT_OK);
    UdpPeer peer;
    peer.SendTo(port, "hi");
    ASSERT_TRUE(udp.sink.WaitFor(1));
    EXPECT_EQ(udp.sink.At(0).reason, RT_OK);
    EXPECT_EQ(udp.sink.At(0).id, udp.acceptor.Get());
    CRtInetAddr remote;
    OnNetwork([&] { udp.sink.At(0).transport->GetOption(RT_OPT_TRANSPORT_PEER_ADDR, &remote); });
    EXPECT_EQ(remote.GetPort(), nettest::PortOf(peer.fd));
}

TEST(AcceptorUdp, SecondAcceptorOnTheSameAddressAndANullSinkAreRefused) {
    Listening<CRtAcceptorUdp> first, second, third;
    unsigned short port = FreeUdpPort();
    LogCapture log;
    EXPECT_EQ(third.Start(CRtInetAddr("127.0.0.1", port), nullptr), RT_ERROR_INVALID_ARG);
    EXPECT_TRUE(log.ErrorHas("Assert failed: aSink"));
    ASSERT_EQ(first.Start(CRtInetAddr("127.0.0.1", port)), RT_OK);
    EXPECT_EQ(second.Start(CRtInetAddr("127.0.0.1", port)), RT_ERROR_ALREADY_INITIALIZED);
    EXPECT_EQ(first.Start(CRtInetAddr("127.0.0.1", FreeUdpPort())), RT_ERROR_ALREADY_INITIALIZED);
}

// Listening for the reliable UDP request only: a first datagram of other bytes makes nothing,
// nor does the two-byte sync, which is only echoed; the connect request from the same peer then
// does.
TEST(AcceptorUdp, ListeningForRudpAcceptsOnlyTheConnectionRequest) {
    Listening<CRtAcceptorUdp> udp;
    OnNetwork([&] { udp.acceptor->ListenForRudp(); });
    unsigned short port = FreeUdpPort();
    ASSERT_EQ(udp.Start(CRtInetAddr("127.0.0.1", port)), RT_OK);
    UdpPeer peer;
    peer.SendTo(port, "abc");
    peer.SendTo(port, std::string("\x00\xFF", 2));
    EXPECT_FALSE(threadtest::WaitUntil([&] { return udp.sink.Count() > 0; },
                                       std::chrono::milliseconds(100)));
    peer.SendTo(port, rudpwire::ConnectRequestDatagram());
    EXPECT_TRUE(udp.sink.WaitFor(1));
}

}  // namespace

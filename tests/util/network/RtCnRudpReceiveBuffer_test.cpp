// The UDP sockets under a reliable UDP connection, on 127.0.0.1: both ends can hold a peer's burst
// of thousands of datagrams, or the most the system allows, instead of the few hundred of the
// kernel's default that a busy network thread lets overflow.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "support/ConnectTestUtil.h"
#include "support/NetworkTestUtil.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtTimeValue.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtCnRudp.h"
#include "util/network/RtConnectionManager.h"

using conntest::ConnectRecorder;
using nettest::OnNetwork;

namespace {

// What a socket's receive buffer can reach at most: Linux doubles what it is asked for, up to
// twice the system's largest.
long long SystemLargestReceiveBuffer() {
    std::ifstream in("/proc/sys/net/core/rmem_max");
    long long largest = 0;
    in >> largest;
    return 2 * largest;
}

unsigned short FreeUdpPort() {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa = nettest::Loopback(0);
    bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    unsigned short port = nettest::PortOf(fd);
    close(fd);
    return port;
}

}  // namespace

TEST(RtRudpReceiveBuffer, BothEndsSocketsHoldABurstOfThousandsOfDatagramsOrTheSystemsLargest) {
    const long long largest = SystemLargestReceiveBuffer();
    ASSERT_GT(largest, 0);
    const long long wanted = std::min<long long>(CRtRudpConn::kReceiveBufferBytes, largest);
    const unsigned short port = FreeUdpPort();
    ConnectRecorder server, client;
    CRtAutoPtr<IRtAcceptor> acceptor;
    CRtAutoPtr<IRtConnector> connector;
    OnNetwork([&] {
        CRtConnectionManager::Instance()->CreateConnectionServer(RT_CONNECTION_TYPE_RUDP,
                                                                 acceptor.ParaOut());
        ASSERT_EQ(RT_OK, acceptor->StartListen(&server, CRtInetAddr("127.0.0.1", port)));
        CRtConnectionManager::Instance()->CreateConnectionClient(RT_CONNECTION_TYPE_RUDP,
                                                                 connector.ParaOut());
        CRtTimeValue timeout(10L, 0);
        connector->AsycConnect(&client, CRtInetAddr("127.0.0.1", port), &timeout);
    });
    ASSERT_NE(nullptr, acceptor.Get());
    ASSERT_TRUE(client.WaitFor(1));
    ASSERT_TRUE(server.WaitFor(1));
    OnNetwork([&] {
        for (ConnectRecorder* end : {&client, &server}) {
            const ConnectRecorder::Indication indication = end->At(0);
            ASSERT_EQ(RT_OK, indication.reason);
            ASSERT_NE(nullptr, indication.transport);
            int size = 0;
            ASSERT_EQ(RT_OK, indication.transport->GetOption(RT_OPT_TRANSPORT_RCVBUF, &size));
            EXPECT_GE(size, wanted) << (end == &client ? "client" : "server");
            indication.transport->Disconnect(0);
        }
        client.ReleaseAll();
        server.ReleaseAll();
        acceptor->StopListen(0);
        acceptor = nullptr;
        connector = nullptr;
    });
}

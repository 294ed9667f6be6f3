// The lossy relay on real loopback sockets: with no faults every datagram crosses once and in
// order both ways, whether the peers send one by one or in runs the kernel carries as one
// buffer; with loss, the same seed drops the same datagrams however they were batched.
#include "support/LossyUdpRelay.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/NetworkTestUtil.h"
#include "util/network/RtUdpBatchIo.h"

using namespace nettest;

namespace {

class Peer {
public:
    Peer() {
        m_Fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        int size = 8 * 1024 * 1024;
        setsockopt(m_Fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
        sockaddr_in sa = Loopback(0);
        bind(m_Fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    }
    ~Peer() { close(m_Fd); }
    unsigned short Port() const { return PortOf(m_Fd); }

    void Send(unsigned short aPort, std::vector<std::string>& aDatagrams, bool aAsRuns) {
        const sockaddr_in to = Loopback(aPort);
        if (!aAsRuns) {
            for (const std::string& d : aDatagrams)
                sendto(m_Fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                       sizeof(to));
            return;
        }
        std::vector<iovec> iov;
        for (std::string& d : aDatagrams) iov.push_back({&d[0], d.size()});
        CRtUdpBatchIo sender;
        sender.SendTo(m_Fd, iov.data(), static_cast<unsigned>(iov.size()),
                      reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    }
    // The datagrams tagged aTag that arrive until aCount came or 5 s passed, then whatever else
    // is already queued (on loopback a forwarded datagram is queued when its send returns);
    // aFrom is their sender's port. Another test's peer may still send to a port the system
    // handed out again: what it sends is passed over.
    std::vector<std::string> Receive(size_t aCount, const std::string& aTag,
                                     unsigned short* aFrom = nullptr) {
        std::vector<std::string> got;
        std::string buffer(70000, '\0');
        pollfd p = {m_Fd, POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (poll(&p, 1, got.size() < aCount ? 100 : 20) != 1) {
                if (got.size() >= aCount) break;
                continue;
            }
            sockaddr_in from = {};
            socklen_t length = sizeof(from);
            ssize_t n = recvfrom(m_Fd, &buffer[0], buffer.size(), 0,
                                 reinterpret_cast<sockaddr*>(&from), &length);
            if (n < 0 || buffer.compare(0, aTag.size(), aTag) != 0) continue;
            got.push_back(buffer.substr(0, static_cast<size_t>(n)));
            if (aFrom) *aFrom = ntohs(from.sin_port);
        }
        return got;
    }

private:
    int m_Fd;
};

std::vector<std::string> Datagrams(size_t aCount, const char* aTag) {
    std::vector<std::string> datagrams;
    for (size_t i = 0; i < aCount; ++i) {
        std::string d = aTag + std::to_string(i) + ":";
        // Runs of one size, broken now and then by a shorter or longer one.
        d.resize(i % 17 == 16 ? 300 : i % 23 == 22 ? 1300 : 1000, 'x');
        datagrams.push_back(d);
    }
    return datagrams;
}

TEST(LossyUdpRelay, WithoutFaultsEveryDatagramCrossesOnceInOrderBothWays) {
    for (const bool asRuns : {false, true}) {
        SCOPED_TRACE(asRuns ? "sent in runs" : "sent one by one");
        Peer client, server;
        LossyUdpRelay relay(server.Port(), 1);
        ASSERT_TRUE(relay.Start());
        std::vector<std::string> up = Datagrams(300, "up");
        client.Send(relay.ClientSidePort(), up, asRuns);
        unsigned short relayPort = 0;
        EXPECT_EQ(up, server.Receive(up.size(), "up", &relayPort));
        ASSERT_NE(0, relayPort);
        std::vector<std::string> down = Datagrams(200, "down");
        server.Send(relayPort, down, asRuns);
        unsigned short from = 0;
        EXPECT_EQ(down, client.Receive(down.size(), "down", &from));
        EXPECT_EQ(relay.ClientSidePort(), from);
        EXPECT_TRUE(WaitUntil([&] { return relay.GetForwarded() == 500; }));
        EXPECT_EQ(300u, relay.GetArrivedFromClient());
    }
}

TEST(LossyUdpRelay, TheSameSeedDropsTheSameDatagramsHoweverTheyWereBatched) {
    std::vector<std::vector<std::string>> arrived;
    for (const bool asRuns : {false, true}) {
        Peer client, server;
        LossyUdpRelay relay(server.Port(), 7);
        LossyUdpRelay::Faults faults;
        faults.loss = 0.2;
        relay.SetFaults(faults);
        ASSERT_TRUE(relay.Start());
        std::vector<std::string> up = Datagrams(400, "up");
        client.Send(relay.ClientSidePort(), up, asRuns);
        ASSERT_TRUE(WaitUntil([&] { return relay.GetDropped() + relay.GetForwarded() == 400; }));
        arrived.push_back(server.Receive(relay.GetForwarded(), "up"));
        EXPECT_EQ(arrived.back().size(), relay.GetForwarded());
    }
    EXPECT_GT(arrived[0].size(), 280u);
    EXPECT_LT(arrived[0].size(), 360u);
    EXPECT_EQ(arrived[0], arrived[1]);
}

}  // namespace

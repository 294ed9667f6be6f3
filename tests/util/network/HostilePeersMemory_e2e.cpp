// Hostile peers that aim at the memory of the process, with the listeners' default bounds: a
// flood of reliable UDP syncs from more than a million addresses, and a large frame begun and
// never finished. The process's resident memory is read from /proc while they attack and after;
// the test that needs a quiet allocator to see what stays resident comes first.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/ConnectTestUtil.h"
#include "support/HostileListener.h"
#include "support/NetworkTestUtil.h"
#include "support/RudpWireTestUtil.h"
#include "support/TestHome.h"

using namespace hostile;

namespace {

const double kMiB = 1024.0;

// The sanitizers' allocators hold freed memory back on purpose: what stays resident says
// nothing about the library there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const bool kAllocatorIsTheSystems = false;
#else
const bool kAllocatorIsTheSystems = true;
#endif

// Sends two-byte syncs to aPort, each from an address of its own: the socket's port with source
// addresses counted up through 127.1.0.0/16 and beyond, aCount of them spread evenly over
// aSeconds. Returns how many the kernel took.
long FloodWithSyncs(unsigned short aPort, long aCount, double aSeconds) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 0;
    const sockaddr_in to = nettest::Loopback(aPort);
    const int kBatch = 256;
    static const char kSync[2] = {0x00, static_cast<char>(0xFF)};
    iovec iov = {const_cast<char*>(kSync), sizeof(kSync)};
    std::vector<mmsghdr> messages(kBatch);
    std::vector<char> controls(kBatch * CMSG_SPACE(sizeof(in_pktinfo)));
    long sent = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long first = 0; first < aCount; first += kBatch) {
        const int batch = static_cast<int>(std::min<long>(kBatch, aCount - first));
        for (int i = 0; i < batch; ++i) {
            msghdr& header = messages[i].msg_hdr;
            memset(&header, 0, sizeof(header));
            header.msg_name = const_cast<sockaddr_in*>(&to);
            header.msg_namelen = sizeof(to);
            header.msg_iov = &iov;
            header.msg_iovlen = 1;
            char* control = &controls[i * CMSG_SPACE(sizeof(in_pktinfo))];
            memset(control, 0, CMSG_SPACE(sizeof(in_pktinfo)));
            header.msg_control = control;
            header.msg_controllen = CMSG_SPACE(sizeof(in_pktinfo));
            cmsghdr* cmsg = CMSG_FIRSTHDR(&header);
            cmsg->cmsg_level = IPPROTO_IP;
            cmsg->cmsg_type = IP_PKTINFO;
            cmsg->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
            in_pktinfo info = {};
            const unsigned long source = (127ul << 24) + (1ul << 16) + first + i;
            info.ipi_spec_dst.s_addr = htonl(static_cast<uint32_t>(source));
            memcpy(CMSG_DATA(cmsg), &info, sizeof(info));
        }
        const int got = sendmmsg(fd, messages.data(), static_cast<unsigned>(batch), 0);
        if (got > 0) sent += got;
        // Spread over the time given: the next batch leaves when it is due. Sleeping, not
        // spinning, leaves the listener the cores a loaded machine still has.
        std::this_thread::sleep_until(
            start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(aSeconds * (first + batch) / aCount)));
    }
    close(fd);
    return sent;
}

// Sends all of aBytes, waiting as long as aPatience for the peer to take them.
bool SendPatiently(int aFd, const std::string& aBytes, std::chrono::milliseconds aPatience) {
    const auto deadline = std::chrono::steady_clock::now() + aPatience;
    size_t sent = 0;
    while (sent < aBytes.size() && std::chrono::steady_clock::now() < deadline) {
        pollfd watch = {aFd, POLLOUT, 0};
        if (poll(&watch, 1, 50) != 1) continue;
        const ssize_t n =
            send(aFd, aBytes.data() + sent, aBytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) sent += static_cast<size_t>(n);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    }
    return sent == aBytes.size();
}

// A UDP socket on 127.0.0.1 speaking to one port, its waits bounded.
class UdpSocket {
public:
    UdpSocket() : m_fd(socket(AF_INET, SOCK_DGRAM, 0)) {
        const sockaddr_in local = nettest::Loopback(0);
        bind(m_fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local));
    }
    ~UdpSocket() { close(m_fd); }
    bool Send(unsigned short aPort, const std::string& aBytes) {
        const sockaddr_in to = nettest::Loopback(aPort);
        return sendto(m_fd, aBytes.data(), aBytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                      sizeof(to)) == static_cast<ssize_t>(aBytes.size());
    }
    bool Receive(std::string& aBytes, std::chrono::milliseconds aPatience) {
        pollfd watch = {m_fd, POLLIN, 0};
        if (poll(&watch, 1, static_cast<int>(aPatience.count())) != 1) return false;
        char buffer[2048];
        const ssize_t got = recv(m_fd, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (got < 0) return false;
        aBytes.assign(buffer, static_cast<size_t>(got));
        return true;
    }

private:
    int m_fd;
};

// One handshake of a legitimate client over a raw socket, as the library's client makes it: its
// sync repeated until it is echoed, then its connect request repeated until the server
// answers, each repeated every aRepeatEvery, all within aPatience. A sync that finds an old
// connection from the same address (a port used again) closes that one and is not echoed; a sync
// echoed late, once its repetition went out, brings a second echo, which is no answer to the
// request. Returns what went wrong, or nothing when the client was served.
std::string HandshakeFailure(unsigned short aPort, std::chrono::milliseconds aPatience,
                             std::chrono::milliseconds aRepeatEvery) {
    UdpSocket client;
    const std::string sync("\x00\xFF", 2);
    const auto deadline = std::chrono::steady_clock::now() + aPatience;
    int syncs = 0, requests = 0, lateEchoes = 0;
    std::string answer;
    bool echoed = false;
    while (!echoed && std::chrono::steady_clock::now() < deadline) {
        if (!client.Send(aPort, sync)) return "the sync could not be sent";
        ++syncs;
        echoed = client.Receive(answer, aRepeatEvery) && answer == sync;
    }
    if (!echoed) return "no echo of " + std::to_string(syncs) + " syncs";
    while (std::chrono::steady_clock::now() < deadline) {
        if (!client.Send(aPort, rudpwire::ConnectRequestDatagram()))
            return "the connect request could not be sent";
        ++requests;
        const auto repeatAt = std::min(deadline, std::chrono::steady_clock::now() + aRepeatEvery);
        while (std::chrono::steady_clock::now() < repeatAt) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                repeatAt - std::chrono::steady_clock::now());
            if (!client.Receive(answer, std::max(left, std::chrono::milliseconds(1)))) continue;
            if (answer == sync) {
                ++lateEchoes;
                continue;
            }
            if (answer.size() > 2) return std::string();
            return "the connect request was answered with " + rudpwire::Hex(answer);
        }
    }
    return "no answer to " + std::to_string(requests) + " connect requests after " +
           std::to_string(syncs) + " syncs and " + std::to_string(lateEchoes) + " late echoes";
}

}  // namespace

// Peers announce frames of 64 MiB and send 40 MiB of each, then go: what their connections
// held is handed back to the system, not only to the allocator.
TEST(HostilePeersMemory, MemoryOfLargePartialFramesIsHandedBackOnceTheirConnectionsClose) {
    const int kPeers = 3;
    const unsigned kPart = 40u << 20;
    conntest::TaskThread task;
    Client after;  // outlives the listener that serves it
    Listener listener(task, RT_CONNECTION_TYPE_LENPKG_TCP);
    ASSERT_EQ(RT_OK, listener.listening);
    const long idleKb = MemoryKb("VmRSS");

    std::vector<int> peers;
    const std::string chunk(1u << 20, 'p');
    for (int i = 0; i < kPeers; ++i) {
        int fd = conntest::ConnectTo(listener.port);
        ASSERT_GE(fd, 0);
        peers.push_back(fd);
        ASSERT_TRUE(SendPatiently(fd, FrameHeader(64u << 20), kPatience));
        for (unsigned sentBytes = 0; sentBytes < kPart; sentBytes += chunk.size())
            ASSERT_TRUE(SendPatiently(fd, chunk, kPatience)) << sentBytes;
    }
    ASSERT_TRUE(
        threadtest::WaitUntil([&] { return HeldBytes() >= kPeers * 1ull * kPart; }, kPatience))
        << HeldBytes();
    const double heldMiB = (MemoryKb("VmRSS") - idleKb) / kMiB;
    EXPECT_GT(heldMiB, 80.0) << "the partial frame is resident while held";

    const auto closedAt = std::chrono::steady_clock::now();
    CloseAll(peers);
    ASSERT_TRUE(threadtest::WaitUntil([&] { return HeldBytes() == 0; }, kPatience));
    if (!kAllocatorIsTheSystems) {
        GTEST_SKIP() << "a sanitizer's allocator keeps what is freed";
    }
    // The allocator's trim hands back the free pages it can reach; a thread's arena may keep
    // some at its top, so at least most of what was held must go.
    double afterMiB = 0;
    EXPECT_TRUE(threadtest::WaitUntil(
        [&] {
            afterMiB = (MemoryKb("VmRSS") - idleKb) / kMiB;
            return afterMiB < heldMiB / 2;
        },
        std::chrono::seconds(10)))
        << afterMiB << " of " << heldMiB << " MiB above the idle process stay resident";
    const double released =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - closedAt).count();
    EXPECT_TRUE(listener.Served(after)) << "served after";
    task.Run([&] { after.Close(); });
    Report("partial frame: MiB resident while held", heldMiB);
    Report("partial frame: MiB resident after close", afterMiB);
    Report("partial frame: seconds to release", released);
}

// 1.28 million syncs in ten seconds, each from another address: the process's memory stays
// within 64 MiB of its idle size, and legitimate clients get in during the flood.
TEST(HostilePeersMemory, ReliableUdpSyncFloodCostsNoMemoryAndLetsClientsIn) {
    const long kSyncs = 1280000;
    const double kSeconds = 10;
    // A client repeats each of its datagrams this often; during the flood it is given kAttempt
    // to be served where the machine keeps up with the flood.
    const std::chrono::milliseconds kRepeatEvery(50), kAttempt(200);
    const std::chrono::milliseconds kPatienceWithoutFlood(5000);
    conntest::TaskThread task;
    Listener listener(task, RT_CONNECTION_TYPE_RUDP);
    ASSERT_EQ(RT_OK, listener.listening);
    ASSERT_EQ("", HandshakeFailure(listener.port, kPatienceWithoutFlood, kRepeatEvery));

    ResetMemoryPeak();
    const long idleKb = MemoryKb("VmRSS");
    std::atomic<long> sent{0};
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        sent = FloodWithSyncs(listener.port, kSyncs, kSeconds);
        flooding = false;
    });
    // Each attempt is given kAttempt unless the machine needs longer: on a loaded one, where the
    // flood's sender, the kernel's delivery of the flood and the listener share the cores with
    // everything else, a datagram may wait a second or more before the listener gets to it,
    // and every client is still served given that long. So a client that was not served tries
    // again for twice as long, up to what it gets without the flood, and one that was served
    // gives the next twice what it took.
    std::chrono::milliseconds patience = kAttempt;
    std::chrono::milliseconds longestServed(0);
    int attempts = 0, served = 0;
    std::string lastFailure;
    while (flooding && attempts < 400) {
        ++attempts;
        const auto begun = std::chrono::steady_clock::now();
        const std::string failure = HandshakeFailure(listener.port, patience, kRepeatEvery);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - begun);
        if (failure.empty()) {
            ++served;
            longestServed = std::max(longestServed, took);
            patience = std::max(kAttempt, 2 * took);
        } else {
            lastFailure = failure;
            patience = std::min(kPatienceWithoutFlood, 2 * patience);
        }
    }
    flood.join();
    const double peakMiB = (MemoryKb("VmHWM") - idleKb) / kMiB;
    EXPECT_GT(sent.load(), kSyncs / 2);
    EXPECT_LT(peakMiB, 64.0) << "peak above the idle process";
    EXPECT_GE(served * 10, attempts)
        << served << " of " << attempts << " attempts served; the last failed: " << lastFailure;
    EXPECT_GT(served, 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ("", HandshakeFailure(listener.port, kPatienceWithoutFlood, kRepeatEvery))
        << "served after";
    Report("sync flood: syncs sent", sent.load());
    Report("sync flood: memory peak above idle, MiB", peakMiB);
    Report("sync flood: clients served during, of attempts", served);
    Report("sync flood: attempts during", attempts);
    Report("sync flood: longest seconds to serve a client during",
           std::chrono::duration<double>(longestServed).count());
    Report("sync flood: seconds to serve a client after",
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TestHome home;
    return RUN_ALL_TESTS();
}

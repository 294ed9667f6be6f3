// Many datagrams per system call on real loopback sockets: runs sent as one buffer arrive as
// the same datagrams, each once and in order, whatever mixes of sizes the run holds; a receiver
// hands every datagram over once, in the order the socket had it, whether the datagrams came
// one by one or coalesced; a link that refuses segmentation still gets every datagram.
#include "util/network/RtUdpBatchIo.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/NetworkTestUtil.h"

using namespace nettest;

namespace {

// A bound loopback datagram socket of the test, closed at the end.
class Socket {
public:
    explicit Socket(bool aCoalescing = false) {
        m_Fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        int size = 8 * 1024 * 1024;
        setsockopt(m_Fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
        sockaddr_in sa = Loopback(0);
        bind(m_Fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
        if (aCoalescing) coalescing = CRtUdpBatchIo::EnableCoalescing(m_Fd);
    }
    ~Socket() { close(m_Fd); }
    int Fd() const { return m_Fd; }
    unsigned short Port() const { return PortOf(m_Fd); }
    sockaddr_in Addr() const { return Loopback(Port()); }
    // Waits up to aWaitMs for something to read.
    bool Readable(int aWaitMs = 2000) const {
        pollfd p = {m_Fd, POLLIN, 0};
        return poll(&p, 1, aWaitMs) == 1;
    }
    // The next datagram from aFromPort as the plain call reads it, "<none>" when none comes in
    // aWaitMs. On loopback a datagram is queued by the time its send returns: a short wait tells
    // that no more is coming. A datagram from elsewhere (another test's peer still sending to a
    // port the system handed out again) is passed over.
    std::string RecvOne(unsigned short aFromPort, int aWaitMs = 2000) const {
        std::string buffer(70000, '\0');
        while (Readable(aWaitMs)) {
            sockaddr_in from = {};
            socklen_t length = sizeof(from);
            ssize_t n = recvfrom(m_Fd, &buffer[0], buffer.size(), 0,
                                 reinterpret_cast<sockaddr*>(&from), &length);
            if (n >= 0 && ntohs(from.sin_port) == aFromPort)
                return buffer.substr(0, static_cast<size_t>(n));
        }
        return "<none>";
    }

    bool coalescing = false;

private:
    int m_Fd;
};

// Distinct datagrams of the given sizes: each begins with its index.
std::vector<std::string> Datagrams(const std::vector<size_t>& aSizes) {
    std::vector<std::string> datagrams;
    for (size_t i = 0; i < aSizes.size(); ++i) {
        std::string d = std::to_string(i) + ":";
        d.resize(std::max(aSizes[i], d.size()), static_cast<char>('a' + i % 26));
        d.resize(aSizes[i]);
        datagrams.push_back(d);
    }
    return datagrams;
}

std::vector<iovec> Iov(std::vector<std::string>& aDatagrams) {
    std::vector<iovec> iov;
    for (std::string& d : aDatagrams) iov.push_back({&d[0], d.size()});
    return iov;
}

int SendAll(CRtUdpBatchIo& aSender, const Socket& aFrom, const Socket& aTo,
            std::vector<std::string>& aDatagrams) {
    std::vector<iovec> iov = Iov(aDatagrams);
    const sockaddr_in to = aTo.Addr();
    return aSender.SendTo(aFrom.Fd(), iov.data(), static_cast<unsigned>(iov.size()),
                          reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

// Everything the receiver hands over until aCount datagrams came or nothing more comes.
std::vector<std::string> ReceiveAll(CRtUdpBatchIo& aReceiver, const Socket& aSocket, size_t aCount,
                                    unsigned aMax, unsigned short aFromPort) {
    std::vector<std::string> got;
    while (got.size() < aCount && aSocket.Readable()) {
        const int n = aReceiver.Receive(aSocket.Fd(), aMax);
        for (int i = 0; i < n; ++i) {
            unsigned length = 0;
            sockaddr_in from = {};
            const char* data = aReceiver.Datagram(static_cast<unsigned>(i), length, from);
            // Another test's peer may still send to a port the system handed out again.
            if (ntohs(from.sin_port) == aFromPort) got.emplace_back(data, length);
        }
    }
    return got;
}

struct Burst {
    const char* name;
    std::vector<size_t> sizes;
};

std::vector<size_t> Repeat(size_t aCount, size_t aSize) {
    return std::vector<size_t>(aCount, aSize);
}

std::vector<size_t> Join(std::vector<std::vector<size_t>> aParts) {
    std::vector<size_t> all;
    for (auto& part : aParts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Burst kBursts[] = {
    {"OneSize", Repeat(40, 1100)},
    // A shorter datagram ends a run; a longer one starts the next.
    {"MixedSizes",
     Join(
         {Repeat(5, 1100), {700}, Repeat(3, 1100), {1500, 1500, 200}, {9000}, Repeat(4, 64), {1}})},
    {"MoreThanOneBufferHolds", Repeat(150, 1000)},
    {"MoreBytesThanOneBufferHolds", Repeat(60, 1400)},
    {"MoreRunsThanOneCallTakes",
     Join({Repeat(3, 900), Repeat(3, 901), Repeat(3, 902), Repeat(3, 903), Repeat(3, 904),
           Repeat(3, 905), Repeat(3, 906), Repeat(3, 907), Repeat(3, 908), Repeat(3, 909),
           Repeat(3, 910), Repeat(3, 911), Repeat(3, 912), Repeat(3, 913), Repeat(3, 914),
           Repeat(3, 915), Repeat(3, 916), Repeat(3, 917)})},
};

class BatchIoBursts : public testing::TestWithParam<Burst> {};

TEST_P(BatchIoBursts, ARunSentAtOnceArrivesAsTheSameDatagramsOnceEachInOrder) {
    Socket from, to;
    CRtUdpBatchIo sender;
    std::vector<std::string> datagrams = Datagrams(GetParam().sizes);
    ASSERT_EQ(static_cast<int>(datagrams.size()), SendAll(sender, from, to, datagrams));
    for (const std::string& expected : datagrams) {
        const std::string got = to.RecvOne(from.Port());
        ASSERT_EQ(expected.size(), got.size()) << expected.substr(0, 4);
        ASSERT_EQ(expected, got);
    }
    EXPECT_EQ("<none>", to.RecvOne(from.Port(), 50));
}

TEST_P(BatchIoBursts, AReceiverHandsOverEveryDatagramOnceInTheOrderTheSocketHadIt) {
    for (const bool sentAsRuns : {false, true}) {
        SCOPED_TRACE(sentAsRuns ? "sent as runs" : "sent one by one");
        Socket from, to(true);
        EXPECT_TRUE(to.coalescing);
        std::vector<std::string> datagrams = Datagrams(GetParam().sizes);
        if (sentAsRuns) {
            CRtUdpBatchIo sender;
            ASSERT_EQ(static_cast<int>(datagrams.size()), SendAll(sender, from, to, datagrams));
        } else {
            const sockaddr_in addr = to.Addr();
            for (const std::string& d : datagrams)
                sendto(from.Fd(), d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&addr),
                       sizeof(addr));
        }
        CRtUdpBatchIo receiver;
        EXPECT_EQ(datagrams, ReceiveAll(receiver, to, datagrams.size(), 65536, from.Port()));
    }
}

INSTANTIATE_TEST_SUITE_P(Bursts, BatchIoBursts, testing::ValuesIn(kBursts),
                         [](const testing::TestParamInfo<Burst>& aInfo) {
                             return std::string(aInfo.param.name);
                         });

TEST(BatchIo, ADatagramLongerThanTheReceiversLimitIsCutToItAnEmptyOneIsNone) {
    Socket from, to(true);
    std::vector<std::string> datagrams = Datagrams({20000, 0, 5, 16384, 16385});
    const sockaddr_in addr = to.Addr();
    for (const std::string& d : datagrams)
        sendto(from.Fd(), d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&addr),
               sizeof(addr));
    CRtUdpBatchIo receiver;
    const std::vector<std::string> got = ReceiveAll(receiver, to, 4, 16384, from.Port());
    EXPECT_EQ((std::vector<std::string>{datagrams[0].substr(0, 16384), datagrams[2], datagrams[3],
                                        datagrams[4].substr(0, 16384)}),
              got);
}

TEST(BatchIo, ALinkThatRefusesSegmentationGetsTheSameDatagramsOneByOne) {
    // A socket that sends without checksums cannot have its runs cut by the device.
    Socket from, to;
    int on = 1;
    ASSERT_EQ(0, setsockopt(from.Fd(), SOL_SOCKET, SO_NO_CHECK, &on, sizeof(on)));
    CRtUdpBatchIo sender;
    std::vector<std::string> datagrams = Datagrams(Join({Repeat(10, 1000), {10}}));
    ASSERT_EQ(static_cast<int>(datagrams.size()), SendAll(sender, from, to, datagrams));
    EXPECT_FALSE(sender.IsSegmenting());
    for (const std::string& expected : datagrams) ASSERT_EQ(expected, to.RecvOne(from.Port()));
    EXPECT_EQ("<none>", to.RecvOne(from.Port(), 50));
}

TEST(BatchIo, NothingWaitingReadsAsEagainAndAClosedSocketAsAnError) {
    Socket socket(true);
    CRtUdpBatchIo receiver;
    EXPECT_EQ(-1, receiver.Receive(socket.Fd(), 65536));
    EXPECT_EQ(EAGAIN, errno);
    EXPECT_EQ(0u, receiver.GetReadCount());
    std::vector<std::string> datagrams = Datagrams({10});
    std::vector<iovec> iov = Iov(datagrams);
    const sockaddr_in to = socket.Addr();
    CRtUdpBatchIo sender;
    EXPECT_EQ(-1,
              sender.SendTo(-1, iov.data(), 1, reinterpret_cast<const sockaddr*>(&to), sizeof(to)));
    EXPECT_EQ(EBADF, errno);
}

}  // namespace

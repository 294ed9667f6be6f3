#include "support/LossyUdpRelay.h"

#include <arpa/inet.h>
#include <netinet/udp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#ifndef UDP_SEGMENT
// Fallback for system headers without the option that sends one buffer as several datagrams.
#define UDP_SEGMENT 103
#endif
#ifndef UDP_GRO
// Likewise for the option that lets one read return several datagrams.
#define UDP_GRO 104
#endif

namespace {
const size_t kMaxDatagram = 65536;
// Reads per system call, each of up to kMaxDatagram: a read may be a run of datagrams.
const unsigned kReads = 16;
// What the kernel allows in one buffer cut into datagrams.
const size_t kMaxSegments = 64;
const size_t kMaxSegmentedBytes = 65000;
// Never more than this many datagrams wait in the relay; later ones are dropped.
const size_t kMaxPending = 100000;

int BoundLoopbackSocket(unsigned short& aPort) {
    // Non-blocking, because Receive reads until the socket is empty and would otherwise hang on
    // the last read.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    // The results of the option calls are ignored: the kernel may cap the sizes, and without
    // UDP_GRO each read simply holds one datagram.
    int size = 4 * 1024 * 1024;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
    int on = 1;
    ::setsockopt(fd, SOL_UDP, UDP_GRO, &on, sizeof(on));
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        ::close(fd);
        return -1;
    }
    aPort = ntohs(addr.sin_port);
    return fd;
}
// The segment size of a read that holds a run of datagrams; 0 for one datagram.
size_t SegmentSizeOf(msghdr& aHeader) {
    // The kernel reports the size in a control message beside the data, and only when it joined
    // datagrams.
    for (cmsghdr* c = CMSG_FIRSTHDR(&aHeader); c; c = CMSG_NXTHDR(&aHeader, c)) {
        if (c->cmsg_level == SOL_UDP && c->cmsg_type == UDP_GRO) {
            int size = 0;
            memcpy(&size, CMSG_DATA(c), sizeof(size));
            return size > 0 ? static_cast<size_t>(size) : 0;
        }
    }
    return 0;
}

// Sends aDatagrams, from aFirst on, as runs of one size (a shorter one may end a run), each run
// in one buffer. A datagram the socket does not take is lost, as on a path.
void SendRuns(int aFd, const sockaddr_in& aTo, const std::vector<iovec>& aDatagrams) {
    struct Control {
        alignas(cmsghdr) char bytes[CMSG_SPACE(sizeof(uint16_t))];
    };
    std::vector<mmsghdr> messages;
    // Sized up front, as the message headers keep pointers into it and growth would leave them
    // dangling. There are never more messages than datagrams, so one for each is enough.
    std::vector<Control> controls(aDatagrams.size());
    for (size_t first = 0; first < aDatagrams.size();) {
        const size_t size = aDatagrams[first].iov_len;
        size_t run = 1, bytes = size;
        // Sizes 1200, 1200, 700, 1200 become a run of the first three and then one of the last: a
        // shorter datagram closes its run, a longer one starts the next. An empty datagram travels
        // alone.
        while (first + run < aDatagrams.size() && run < kMaxSegments && size > 0) {
            const size_t next = aDatagrams[first + run].iov_len;
            if (next == 0 || next > size || bytes + next > kMaxSegmentedBytes) break;
            bytes += next;
            ++run;
            if (next < size) break;
        }
        mmsghdr message = {};
        message.msg_hdr.msg_name = const_cast<sockaddr_in*>(&aTo);
        message.msg_hdr.msg_namelen = sizeof(aTo);
        message.msg_hdr.msg_iov = const_cast<iovec*>(&aDatagrams[first]);
        message.msg_hdr.msg_iovlen = run;
        if (run > 1) {
            Control& control = controls[messages.size()];
            message.msg_hdr.msg_control = control.bytes;
            message.msg_hdr.msg_controllen = sizeof(control.bytes);
            cmsghdr* c = CMSG_FIRSTHDR(&message.msg_hdr);
            c->cmsg_level = SOL_UDP;
            c->cmsg_type = UDP_SEGMENT;
            c->cmsg_len = CMSG_LEN(sizeof(uint16_t));
            // The option takes 16 bits, which suffice: a run holds at most kMaxSegmentedBytes, so
            // its segment size is below that.
            const uint16_t segment = static_cast<uint16_t>(size);
            memcpy(CMSG_DATA(c), &segment, sizeof(segment));
        }
        messages.push_back(message);
        first += run;
    }
    for (size_t done = 0; done < messages.size();) {
        const int sent =
            ::sendmmsg(aFd, &messages[done], static_cast<unsigned>(messages.size() - done), 0);
        // The call stops at the first message it cannot send and returns the count before it. The
        // next call then starts with that message and fails, so below this point messages[done] is
        // the refused one.
        if (sent > 0) {
            done += static_cast<size_t>(sent);
            continue;
        }
        // Refused as a run (no segmentation here): its datagrams one by one.
        msghdr& refused = messages[done].msg_hdr;
        if (refused.msg_iovlen > 1 && (errno == EINVAL || errno == EIO)) {
            for (size_t i = 0; i < refused.msg_iovlen; ++i)
                ::sendto(aFd, refused.msg_iov[i].iov_base, refused.msg_iov[i].iov_len, 0,
                         reinterpret_cast<const sockaddr*>(&aTo), sizeof(aTo));
        }
        ++done;
    }
}
}  // namespace

LossyUdpRelay::LossyUdpRelay(unsigned short aServerPort, unsigned aSeed)
    : m_wServerPort(aServerPort),
      m_fdClientSide(-1),
      m_fdServerSide(-1),
      m_wClientSidePort(0),
      m_Client(),
      m_bHaveClient(false),
      m_Rng(aSeed),
      m_nArrivals(0),
      m_bStop(false),
      m_nForwarded(0),
      m_nDropped(0),
      m_nFromClient(0) {}

LossyUdpRelay::~LossyUdpRelay() {
    // The thread uses both sockets until it is joined, so they may be closed only afterwards.
    Stop();
    if (m_fdClientSide >= 0) ::close(m_fdClientSide);
    if (m_fdServerSide >= 0) ::close(m_fdServerSide);
}

bool LossyUdpRelay::Start() {
    unsigned short unused = 0;
    m_fdClientSide = BoundLoopbackSocket(m_wClientSidePort);
    m_fdServerSide = BoundLoopbackSocket(unused);
    // If just one socket could be opened, it stays open until the destructor closes it.
    if (m_fdClientSide < 0 || m_fdServerSide < 0) return false;
    m_Thread = std::thread([this] { Run(); });
    return true;
}

void LossyUdpRelay::Stop() {
    m_bStop.store(true);
    // The check lets Stop be called again, or without a thread ever started, as the destructor
    // does after an explicit Stop.
    if (m_Thread.joinable()) m_Thread.join();
}

void LossyUdpRelay::SetFaults(const Faults& aFaults) {
    std::lock_guard<std::mutex> lock(m_FaultsMutex);
    m_Faults = aFaults;
}

long long LossyUdpRelay::NowUs() {
    timeval tv;
    ::gettimeofday(&tv, nullptr);
    return tv.tv_sec * 1000000LL + tv.tv_usec;
}

void LossyUdpRelay::Run() {
    pollfd fds[2] = {{m_fdClientSide, POLLIN, 0}, {m_fdServerSide, POLLIN, 0}};
    while (!m_bStop.load()) {
        // The longest wait, which also bounds how late the stop flag is noticed.
        int waitMs = 5;
        if (!m_Pending.empty()) {
            // Rounded up: a wait rounded down to 0 would spin until the datagram is due.
            const long long dueInUs = m_Pending.top().dueUs - NowUs();
            // Due in 300 us gives 1299 / 1000 = 1 ms, due in 10000 us is cut to 5 ms, and an
            // overdue datagram gives 0.
            waitMs = static_cast<int>(std::max(0LL, std::min(5000LL, dueInUs + 999) / 1000));
        }
        ::poll(fds, 2, waitMs);
        const long long now = NowUs();
        if (fds[0].revents & POLLIN) Receive(m_fdClientSide, true, now);
        if (fds[1].revents & POLLIN) Receive(m_fdServerSide, false, now);
        // The clock is read again, so that what fell due during the reads leaves in this turn.
        Flush(NowUs());
    }
}

void LossyUdpRelay::Receive(int aFd, bool aToServer, long long aNow) {
    Faults faults;
    {
        // Copied so that the lock is not held while reading; new faults apply from the next call
        // on.
        std::lock_guard<std::mutex> lock(m_FaultsMutex);
        faults = m_Faults;
    }
    std::uniform_real_distribution<double> chance(0, 1);
    if (m_ReadBuffers.empty()) m_ReadBuffers.resize(kReads * kMaxDatagram);
    struct Control {
        alignas(cmsghdr) char bytes[CMSG_SPACE(sizeof(int))];
    };
    mmsghdr messages[kReads];
    iovec buffers[kReads];
    sockaddr_in from[kReads];
    Control controls[kReads];
    for (;;) {
        // Set up afresh for every round, because recvmmsg overwrites the name and control lengths
        // with what it received.
        for (unsigned i = 0; i < kReads; ++i) {
            buffers[i] = {&m_ReadBuffers[i * kMaxDatagram], kMaxDatagram};
            messages[i] = {};
            messages[i].msg_hdr.msg_name = &from[i];
            messages[i].msg_hdr.msg_namelen = sizeof(from[i]);
            messages[i].msg_hdr.msg_iov = &buffers[i];
            messages[i].msg_hdr.msg_iovlen = 1;
            messages[i].msg_hdr.msg_control = controls[i].bytes;
            messages[i].msg_hdr.msg_controllen = sizeof(controls[i].bytes);
        }
        const int reads = ::recvmmsg(aFd, messages, kReads, 0, nullptr);
        if (reads <= 0) return;
        for (int r = 0; r < reads; ++r) {
            const size_t length = messages[r].msg_len;
            const size_t segment = SegmentSizeOf(messages[r].msg_hdr);
            // A read of 3000 bytes with segment 1200 is walked as 1200, 1200 and 600. An empty
            // datagram has step 1, so the loop below runs once with n = 0 and passes it on.
            const size_t step = segment > 0 ? segment : std::max<size_t>(length, 1);
            // The server side hears only the server: a datagram from elsewhere (another
            // process still sending to a port the system handed out again) is not the path's.
            if (!aToServer && (from[r].sin_port != htons(m_wServerPort) ||
                               from[r].sin_addr.s_addr != htonl(INADDR_LOOPBACK)))
                continue;
            // Each datagram draws its fate in the order the socket had them, as one by one.
            for (size_t offset = 0; offset < std::max<size_t>(length, 1); offset += step) {
                const size_t n = std::min(step, length - offset);
                if (aToServer) {
                    // Each arrival replaces the address, so a client that changes its port gets
                    // the answers at the new one.
                    m_Client = from[r];
                    m_bHaveClient = true;
                    ++m_nFromClient;
                }
                // Duplication is drawn only for a datagram that survived the loss draw: with loss
                // 0.1 and duplicate 0.2, a share of 0.9 * 0.2 = 0.18 is doubled.
                const int copies = chance(m_Rng) < faults.loss        ? 0
                                   : chance(m_Rng) < faults.duplicate ? 2
                                                                      : 1;
                if (copies == 0) ++m_nDropped;
                for (int i = 0; i < copies && m_Pending.size() < kMaxPending; ++i) {
                    // Each copy draws its own delay, which lets datagrams overtake one another.
                    // With 10 and 30 ms the remainder is 0 to 20 and the delay 10 to 30, both ends
                    // included; without a spread it is the minimum.
                    const int spread = faults.delayMaxMs - faults.delayMinMs;
                    const int delayMs = faults.delayMinMs +
                                        (spread > 0 ? static_cast<int>(m_Rng() % (spread + 1)) : 0);
                    m_Pending.push({aNow + delayMs * 1000LL, m_nArrivals++, aToServer,
                                    std::string(&m_ReadBuffers[r * kMaxDatagram + offset], n)});
                }
            }
        }
        // A round that was not filled means the socket had no more, which saves a read that would
        // find nothing.
        if (static_cast<unsigned>(reads) < kReads) return;
    }
}

void LossyUdpRelay::Flush(long long aNow) {
    // Due datagrams leave in their order, a run in one direction at a time.
    while (!m_Pending.empty() && m_Pending.top().dueUs <= aNow) {
        // SendDue sends the whole batch to one address, so a change of direction must send the old
        // batch first. So does a full batch of 64 * 16 = 1024 datagrams.
        if (!m_Due.empty() && (m_Due.front().toServer != m_Pending.top().toServer ||
                               m_Due.size() >= kMaxSegments * kReads)) {
            SendDue(m_Due.front().toServer);
        }
        // The queue shows its top only as const; the cast allows the bytes to be moved instead of
        // copied, and the emptied entry is popped at once.
        m_Due.push_back(std::move(const_cast<Pending&>(m_Pending.top())));
        m_Pending.pop();
    }
    if (!m_Due.empty()) SendDue(m_Due.front().toServer);
}

void LossyUdpRelay::SendDue(bool aToServer) {
    std::vector<iovec> datagrams;
    datagrams.reserve(m_Due.size());
    // These entries point into the strings of m_Due, which must stay untouched until the send
    // returns; hence it is cleared last.
    for (Pending& p : m_Due) datagrams.push_back({&p.bytes[0], p.bytes.size()});
    sockaddr_in server = {};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server.sin_port = htons(m_wServerPort);
    // Each direction leaves through the socket facing its receiver, so the server's answers come
    // back to the server side and the client hears from the port it sent to.
    if (aToServer)
        SendRuns(m_fdServerSide, server, datagrams);
    else if (m_bHaveClient)
        SendRuns(m_fdClientSide, m_Client, datagrams);
    m_nForwarded += m_Due.size();
    m_Due.clear();
}

#include "support/LossyUdpRelay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>

namespace {
const size_t kMaxDatagram = 65536;
// Never more than this many datagrams wait in the relay; later ones are dropped.
const size_t kMaxPending = 100000;

int BoundLoopbackSocket(unsigned short& aPort) {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    int size = 4 * 1024 * 1024;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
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
    Stop();
    if (m_fdClientSide >= 0) ::close(m_fdClientSide);
    if (m_fdServerSide >= 0) ::close(m_fdServerSide);
}

bool LossyUdpRelay::Start() {
    unsigned short unused = 0;
    m_fdClientSide = BoundLoopbackSocket(m_wClientSidePort);
    m_fdServerSide = BoundLoopbackSocket(unused);
    if (m_fdClientSide < 0 || m_fdServerSide < 0) return false;
    m_Thread = std::thread([this] { Run(); });
    return true;
}

void LossyUdpRelay::Stop() {
    m_bStop.store(true);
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
        int waitMs = 5;
        if (!m_Pending.empty()) {
            // Rounded up: a wait rounded down to 0 would spin until the datagram is due.
            const long long dueInUs = m_Pending.top().dueUs - NowUs();
            waitMs = static_cast<int>(std::max(0LL, std::min(5000LL, dueInUs + 999) / 1000));
        }
        ::poll(fds, 2, waitMs);
        const long long now = NowUs();
        if (fds[0].revents & POLLIN) Receive(m_fdClientSide, true, now);
        if (fds[1].revents & POLLIN) Receive(m_fdServerSide, false, now);
        Flush(NowUs());
    }
}

void LossyUdpRelay::Receive(int aFd, bool aToServer, long long aNow) {
    Faults faults;
    {
        std::lock_guard<std::mutex> lock(m_FaultsMutex);
        faults = m_Faults;
    }
    std::uniform_real_distribution<double> chance(0, 1);
    std::string buffer(kMaxDatagram, '\0');
    for (;;) {
        sockaddr_in from = {};
        socklen_t length = sizeof(from);
        ssize_t n = ::recvfrom(aFd, &buffer[0], buffer.size(), 0,
                               reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0) return;
        if (aToServer) {
            m_Client = from;
            m_bHaveClient = true;
            ++m_nFromClient;
        }
        const int copies = chance(m_Rng) < faults.loss        ? 0
                           : chance(m_Rng) < faults.duplicate ? 2
                                                              : 1;
        if (copies == 0) ++m_nDropped;
        for (int i = 0; i < copies && m_Pending.size() < kMaxPending; ++i) {
            const int spread = faults.delayMaxMs - faults.delayMinMs;
            const int delayMs =
                faults.delayMinMs + (spread > 0 ? static_cast<int>(m_Rng() % (spread + 1)) : 0);
            m_Pending.push(
                {aNow + delayMs * 1000LL, m_nArrivals++, aToServer, buffer.substr(0, n)});
        }
    }
}

void LossyUdpRelay::Flush(long long aNow) {
    sockaddr_in server = {};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server.sin_port = htons(m_wServerPort);
    while (!m_Pending.empty() && m_Pending.top().dueUs <= aNow) {
        const Pending& p = m_Pending.top();
        if (p.toServer) {
            ::sendto(m_fdServerSide, p.bytes.data(), p.bytes.size(), 0,
                     reinterpret_cast<sockaddr*>(&server), sizeof(server));
        } else if (m_bHaveClient) {
            ::sendto(m_fdClientSide, p.bytes.data(), p.bytes.size(), 0,
                     reinterpret_cast<sockaddr*>(&m_Client), sizeof(m_Client));
        }
        ++m_nForwarded;
        m_Pending.pop();
    }
}

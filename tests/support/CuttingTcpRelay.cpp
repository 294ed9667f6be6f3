#include "support/CuttingTcpRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "support/Loopback.h"

namespace {
// Bytes kept per direction before the relay stops reading that side: backpressure, as a
// full path would give.
const size_t kMaxPending = 256 * 1024;
const int kPollMs = 100;
// A reshaped piece this short splits a header of the reliable TCP protocol (7 bytes).
const size_t kShortPiece = 7;
const long kLongestHoldUsec = 2000;
const long kLongestGapUsec = 300;

void Prepare(int aFd) {
    int one = 1;
    setsockopt(aFd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    fcntl(aFd, F_SETFL, fcntl(aFd, F_GETFL) | O_NONBLOCK);
}

// A blocking connect to the target; on loopback it completes or fails at once.
int ConnectTo(unsigned short aPort) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in sa = LoopbackAddress(aPort);
    if (connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}
}  // namespace

CuttingTcpRelay::CuttingTcpRelay(unsigned short aTargetPort) : m_wTargetPort(aTargetPort) {
    if (pipe2(m_Wake, O_NONBLOCK) != 0) return;
    m_nListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa = LoopbackAddress(0);
    if (m_nListener < 0 || bind(m_nListener, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0 ||
        listen(m_nListener, 64) != 0)
        return;
    socklen_t len = sizeof(sa);
    getsockname(m_nListener, reinterpret_cast<sockaddr*>(&sa), &len);
    fcntl(m_nListener, F_SETFL, fcntl(m_nListener, F_GETFL) | O_NONBLOCK);
    m_wPort = ntohs(sa.sin_port);
    m_Thread = std::thread(&CuttingTcpRelay::Run, this);
}

CuttingTcpRelay::~CuttingTcpRelay() {
    m_bStop = true;
    if (m_Wake[1] >= 0) (void)!write(m_Wake[1], "x", 1);
    if (m_Thread.joinable()) m_Thread.join();
    CloseAll();
    for (int fd : {m_nListener, m_Wake[0], m_Wake[1]})
        if (fd >= 0) close(fd);
}

bool CuttingTcpRelay::Cut() {
    if (!m_Thread.joinable()) return false;
    std::unique_lock<std::mutex> lock(m_Mutex);
    unsigned target = ++m_nCutsAsked;
    (void)!write(m_Wake[1], "x", 1);
    return m_Cond.wait_for(lock, std::chrono::seconds(5), [&] { return m_nCutsDone >= target; });
}

bool CuttingTcpRelay::Pause() {
    if (!m_Thread.joinable()) return false;
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_bPaused = true;
    unsigned target = ++m_nPausesAsked;
    (void)!write(m_Wake[1], "x", 1);
    return m_Cond.wait_for(lock, std::chrono::seconds(5), [&] { return m_nPausesSeen >= target; });
}

void CuttingTcpRelay::Resume() {
    m_bPaused = false;
    if (m_Wake[1] >= 0) (void)!write(m_Wake[1], "x", 1);
}

void CuttingTcpRelay::SetReshaping(unsigned aLargestPiece, unsigned aSeed) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_nLargestPiece = aLargestPiece;
    m_nSeed = aSeed;
}

void CuttingTcpRelay::Run() {
    while (!m_bStop) {
        const Time now = std::chrono::steady_clock::now();
        Time wake = now + std::chrono::milliseconds(kPollMs);
        std::vector<pollfd> fds = {{m_Wake[0], POLLIN, 0}, {m_nListener, POLLIN, 0}};
        // While paused the links are not polled at all: a closed end shows at resume.
        const size_t polledLinks = m_bPaused ? 0 : m_Links.size();
        for (size_t i = 0; i < polledLinks; ++i) {
            Link& link = m_Links[i];
            for (int side = 0; side < 2; ++side) {
                short events = 0;
                if (link.pending[side].size() < kMaxPending) events |= POLLIN;
                if (MayForward(link, 1 - side, now, wake)) events |= POLLOUT;
                fds.push_back({link.fd[side], events, 0});
            }
        }
        const auto timeout = std::chrono::duration_cast<std::chrono::nanoseconds>(wake - now);
        const timespec pollFor = {static_cast<time_t>(timeout.count() / 1000000000),
                                  static_cast<long>(timeout.count() % 1000000000)};
        if (ppoll(fds.data(), fds.size(), &pollFor, nullptr) < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (read(m_Wake[0], drain, sizeof(drain)) > 0) {
            }
        }

        size_t pumpedLinks = polledLinks;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_nCutsDone != m_nCutsAsked) {
                CloseAll();
                pumpedLinks = 0;
                m_nCutsDone = m_nCutsAsked;
            }
            // A pause asked during the poll holds back what the poll found.
            if (m_bPaused) pumpedLinks = 0;
            m_nPausesSeen = m_nPausesAsked;
            m_Cond.notify_all();
        }
        for (size_t i = pumpedLinks; i-- > 0;) {
            const short revents[2] = {fds[2 + 2 * i].revents, fds[3 + 2 * i].revents};
            if (Pump(m_Links[i], revents)) continue;
            close(m_Links[i].fd[0]);
            close(m_Links[i].fd[1]);
            m_Links.erase(m_Links.begin() + static_cast<long>(i));
        }
        if (fds[1].revents & POLLIN) AcceptOne();
    }
}

void CuttingTcpRelay::AcceptOne() {
    int accepted = accept(m_nListener, nullptr, nullptr);
    if (accepted < 0) return;
    ++m_nAccepted;
    int target = m_bRefusing ? -1 : ConnectTo(m_wTargetPort);
    if (target < 0) {
        close(accepted);
        return;
    }
    Prepare(accepted);
    Prepare(target);
    Link link;
    link.fd[0] = accepted;
    link.fd[1] = target;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        link.largestPiece = m_nLargestPiece;
        link.random.seed(m_nSeed * 1000003u + static_cast<unsigned>(m_nCarried));
    }
    m_Links.push_back(std::move(link));
    ++m_nCarried;
}

bool CuttingTcpRelay::Pump(Link& aLink, const short aRevents[2]) {
    char buffer[65536];
    for (int side = 0; side < 2; ++side) {
        if ((aRevents[side] & (POLLIN | POLLHUP | POLLERR)) &&
            aLink.pending[side].size() < kMaxPending) {
            ssize_t n = recv(aLink.fd[side], buffer, sizeof(buffer), 0);
            if (n == 0) return false;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
            if (n > 0) aLink.pending[side].append(buffer, static_cast<size_t>(n));
        }
        if (!Forward(aLink, side)) return false;
    }
    return true;
}

bool CuttingTcpRelay::Forward(Link& aLink, int aSide) {
    // Written on at once where the other side takes it, and else when it is writable.
    const Time now = std::chrono::steady_clock::now();
    Time unused = now;
    if (!MayForward(aLink, aSide, now, unused)) return true;
    std::string& out = aLink.pending[aSide];
    size_t count = out.size();
    if (aLink.largestPiece) count = std::min(count, aLink.piece[aSide].size);
    ssize_t n = send(aLink.fd[1 - aSide], out.data(), count, MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    if (n <= 0) return true;
    out.erase(0, static_cast<size_t>(n));
    if (aLink.largestPiece) {
        if (static_cast<size_t>(n) <= kShortPiece) ++m_nShortPieces;
        Piece& piece = aLink.piece[aSide];
        piece = Piece{};
        piece.notBefore = now + std::chrono::microseconds(aLink.random() % (kLongestGapUsec + 1));
    }
    return true;
}

bool CuttingTcpRelay::MayForward(Link& aLink, int aSide, Time aNow, Time& aWake) {
    const std::string& out = aLink.pending[aSide];
    if (out.empty()) return false;
    if (!aLink.largestPiece) return true;
    Piece& piece = aLink.piece[aSide];
    if (piece.size == 0) {
        const size_t largest = aLink.largestPiece;
        const size_t limit = aLink.random() % 3 == 0 ? std::min(kShortPiece, largest) : largest;
        piece.size = 1 + aLink.random() % limit;
    }
    if (aNow < piece.notBefore) {
        aWake = std::min(aWake, piece.notBefore);
        return false;
    }
    if (out.size() >= piece.size) return true;
    // Not all of the piece is there: the sender's next writes may join it, for a while.
    if (piece.heldUntil == Time{})
        piece.heldUntil = aNow + std::chrono::microseconds(aLink.random() % kLongestHoldUsec);
    if (aNow >= piece.heldUntil) return true;
    aWake = std::min(aWake, piece.heldUntil);
    return false;
}

void CuttingTcpRelay::CloseAll() {
    for (Link& link : m_Links) {
        close(link.fd[0]);
        close(link.fd[1]);
    }
    m_Links.clear();
}

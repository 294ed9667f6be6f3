/*
 * Serves scripted HTTP replies on the loopback interface from one background thread. The
 * constructor binds the socket and starts Run, which polls the listener and the open connections,
 * gathers received bytes per connection, cuts whole requests off the front with TakeRequest,
 * records them and writes what the handler returns. Tests read the recorded requests from their
 * own thread, so that list is guarded by a mutex, while the counters and the stop flag are atomic.
 * The handler runs on the server thread, so a slow one delays every connection.
 */
#include "support/TinyHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
const int kPollMilliseconds = 20;
// Long enough for the client to take one piece before the next is written.
const std::chrono::milliseconds kPieceGap(30);
const std::chrono::milliseconds kPatience(5000);

// The Content-Length of a head, 0 when it has none.
size_t ContentLength(const std::string& aHead) {
    // The leading CR LF makes the name match only at the start of a header line, not inside
    // another header's name or value.
    static const char kName[] = "\r\ncontent-length:";
    for (size_t pos = 0; pos + sizeof(kName) - 1 <= aHead.size(); ++pos) {
        if (strncasecmp(aHead.c_str() + pos, kName, sizeof(kName) - 1) == 0)
            return strtoul(aHead.c_str() + pos + sizeof(kName) - 1, nullptr, 10);
    }
    return 0;
}
}  // namespace

TinyHttpServer::TinyHttpServer(Handler aHandler) : m_handler(std::move(aHandler)), m_port(0) {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(sa);
    // The port is left at 0 in the address, so the kernel picks a free one and getsockname reads
    // it back. If a call fails, m_port stays 0.
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) == 0 &&
        listen(m_listener, 16) == 0 &&
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&sa), &len) == 0)
        m_port = ntohs(sa.sin_port);
    m_thread = std::thread([this] { Run(); });
}

TinyHttpServer::~TinyHttpServer() {
    // The order matters: Run sees the flag after its current round, and the listener may be closed
    // only once the thread no longer polls it.
    m_stop = true;
    m_thread.join();
    close(m_listener);
}

std::string TinyHttpServer::Url(const std::string& aPath) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + aPath;
}

std::vector<TinyHttpServer::Request> TinyHttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

bool TinyHttpServer::WaitForRequests(size_t aCount) const {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (Requests().size() < aCount) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string TinyHttpServer::WithLength(int aStatus, const std::string& aText,
                                       const std::string& aBody, const std::string& aHeaders) {
    return "HTTP/1.1 " + std::to_string(aStatus) + " " + aText + "\r\n" + aHeaders +
           "Content-Length: " + std::to_string(aBody.size()) + "\r\n\r\n" + aBody;
}

std::string TinyHttpServer::Chunked(const std::vector<std::string>& aChunks) {
    std::string wire = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (const std::string& chunk : aChunks) {
        char size[32];
        // The size is in hexadecimal: a chunk of 26 bytes is preceded by "1a". An empty chunk
        // would read as the end of the body.
        snprintf(size, sizeof(size), "%zx\r\n", chunk.size());
        wire += size + chunk + "\r\n";
    }
    return wire + "0\r\n\r\n";
}

TinyHttpServer::Reply TinyHttpServer::CloseDelimited(const std::string& aBody) {
    return Reply{{"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n", aBody}, true};
}

std::vector<std::string> TinyHttpServer::Cut(const std::string& aWire, size_t aLength) {
    std::vector<std::string> pieces;
    // aLength must be above 0, or the loop never advances. Ten bytes cut by 4 give pieces of 4, 4
    // and 2.
    for (size_t pos = 0; pos < aWire.size(); pos += aLength)
        pieces.push_back(aWire.substr(pos, aLength));
    return pieces;
}

bool TinyHttpServer::TakeRequest(std::string& aBuffer, std::string& aRequest) {
    size_t end = aBuffer.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    // The head is passed with its last line's CR LF. With the blank line found at 50 and a
    // Content-Length of 5, total is 59; bytes beyond it stay buffered for the next request.
    size_t total = end + 4 + ContentLength(aBuffer.substr(0, end + 2));
    if (aBuffer.size() < total) return false;
    aRequest = aBuffer.substr(0, total);
    aBuffer.erase(0, total);
    return true;
}

bool TinyHttpServer::Write(int aFd, const Reply& aReply) {
    for (size_t i = 0; i < aReply.pieces.size(); ++i) {
        if (i > 0) std::this_thread::sleep_for(kPieceGap);
        const std::string& piece = aReply.pieces[i];
        for (size_t sent = 0; sent < piece.size();) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
            // would end the test process. A send may take only part of the piece, hence the loop.
            ssize_t n = send(aFd, piece.data() + sent, piece.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
    }
    return true;
}

void TinyHttpServer::Close(Connection& aConnection) {
    close(aConnection.fd);
    // The entry is only marked here; Run drops it after its pass, so indices stay valid meanwhile.
    aConnection.fd = -1;
    --m_open;
}

void TinyHttpServer::Run() {
    std::vector<Connection> connections;
    while (!m_stop) {
        std::vector<pollfd> fds{{m_listener, POLLIN, 0}};
        for (const Connection& c : connections) fds.push_back({c.fd, POLLIN, 0});
        // The timeout lets the loop look at m_stop again even when no traffic arrives.
        if (poll(fds.data(), fds.size(), kPollMilliseconds) <= 0) continue;

        if (fds[0].revents & POLLIN) {
            int fd = accept(m_listener, nullptr, nullptr);
            if (fd >= 0) {
                timeval tv = {2, 0};
                setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
                int one = 1;
                // Without this, Nagle's algorithm could hold back a small piece and merge it with
                // the next.
                setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
                connections.push_back({fd, m_connections++, std::string()});
                ++m_open;
            }
        }
        // fds[i] belongs to connections[i - 1], as slot 0 is the listener. A connection accepted
        // just now has no slot yet and waits for the next round.
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Connection& c = connections[i - 1];
            char buffer[16384];
            ssize_t n = recv(c.fd, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (n <= 0) {
                Close(c);
                continue;
            }
            c.buffer.append(buffer, static_cast<size_t>(n));
            std::string bytes;
            // One read may hold several pipelined requests; the descriptor is checked because a
            // reply may have closed the connection.
            while (c.fd >= 0 && TakeRequest(c.buffer, bytes)) {
                Request request{bytes, c.index};
                {
                    // Recording comes before the reply, so a client holding its response finds the
                    // request listed. The lock ends before the handler runs, which may therefore
                    // call Requests itself.
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_requests.push_back(request);
                }
                Reply reply = m_handler(request);
                if (!Write(c.fd, reply) || reply.close) Close(c);
            }
        }
        std::vector<Connection> open;
        for (Connection& c : connections)
            if (c.fd >= 0) open.push_back(std::move(c));
        connections.swap(open);
    }
    for (Connection& c : connections) Close(c);
}

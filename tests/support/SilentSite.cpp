/*
 * Runs a loopback TCP listener and the connections it accepted from one polling thread. The
 * constructor opens the listener before starting the thread, which then alone fills and empties
 * m_connections until the destructor has joined it. The stop flag and the accepted count are
 * atomic, so the owner can use them meanwhile.
 */
#include "support/SilentSite.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

const int kPollMs = 20;  // how soon a stop is noticed

}  // namespace

SilentSite::SilentSite() {
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) return;
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still 0 from the memset, so bind lets the system pick a free one and getsockname
    // reads back which.
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 16) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(m_listener);
        m_listener = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
}

SilentSite::~SilentSite() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    for (int fd : m_connections) close(fd);
    if (m_listener >= 0) close(m_listener);
}

void SilentSite::Run() {
    while (!m_stop) {
        std::vector<pollfd> watched{{m_listener, POLLIN, 0}};
        for (int fd : m_connections) watched.push_back({fd, POLLIN, 0});
        if (poll(watched.data(), watched.size(), kPollMs) <= 0) continue;
        if (watched[0].revents & POLLIN) {
            const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                m_connections.push_back(fd);
                ++m_accepted;
            }
        }
        // Entry 0 is the listener, hence the start at 1; a connection accepted above is first
        // polled in the next round.
        for (size_t i = 1; i < watched.size(); ++i) {
            if (!watched[i].revents) continue;
            char dropped[4096];
            if (read(watched[i].fd, dropped, sizeof dropped) > 0) continue;
            // The client gave up: its side is closed, so is ours.
            close(watched[i].fd);
            // Found by value, since after an erase the positions in m_connections no longer match
            // those in watched.
            m_connections.erase(
                std::find(m_connections.begin(), m_connections.end(), watched[i].fd));
        }
    }
}

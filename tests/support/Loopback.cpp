/*
 * Makes and probes sockets on 127.0.0.1. Ports are not picked here: a socket is bound to port 0,
 * the kernel chooses, and getsockname reads the choice back. Who listens on a port is found by
 * matching the socket inodes in the kernel's TCP table with the links in a process's descriptor
 * directory.
 */
#include "support/Loopback.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

sockaddr_in LoopbackAddress(unsigned short aPort) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(aPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

unsigned short FreeLoopbackPort(int aType) {
    // Close-on-exec keeps a program started meanwhile from inheriting the socket and holding the
    // port.
    int fd = socket(AF_INET, aType | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof(address);
    unsigned short port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

unsigned short ClosedLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        return ntohs(address.sin_port);  // the socket is kept
    close(fd);
    return 0;
}

bool LoopbackAccepts(unsigned short aPort) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address = LoopbackAddress(aPort);
    // The kernel completes the handshake by itself, so a listener that has not called accept yet
    // counts too.
    bool accepted = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return accepted;
}

namespace {
// The sockets that listen on 127.0.0.1:aPort, as their descriptors' links name them, from the
// kernel's table: it shows the address as its network-order word in hexadecimal, the port in
// hexadecimal, and the listen state as "0A".
std::set<std::string> LoopbackListenerInodes(unsigned short aPort) {
    char local[32];
    // On a little-endian machine port 8080 gives "0100007F:1F90". The digits must be upper case
    // and padded, because the table's text is compared as it stands.
    snprintf(local, sizeof(local), "%08X:%04X", static_cast<unsigned>(htonl(INADDR_LOOPBACK)),
             static_cast<unsigned>(aPort));
    std::set<std::string> inodes;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the column names
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        // The inode is the tenth column; the fields before it that are not compared are read only
        // to reach it.
        std::string slot, address, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> address >> remote >> state >> queues >> timer >> retransmits >> uid >>
            timeout >> inode;
        if (address == local && state == "0A") inodes.insert("socket:[" + inode + "]");
    }
    return inodes;
}
}  // namespace

bool ProcessListensOn(pid_t aPid, unsigned short aPort) {
    std::set<std::string> inodes = LoopbackListenerInodes(aPort);
    // With no listener in the table no descriptor can match, so the process's directory is not
    // opened.
    if (inodes.empty()) return false;
    std::error_code error;
    std::filesystem::directory_iterator fd("/proc/" + std::to_string(aPid) + "/fd", error);
    if (error) return LoopbackAccepts(aPort);
    for (; !error && fd != std::filesystem::directory_iterator(); fd.increment(error)) {
        // A descriptor may close between the listing and the reading of its link. Its own error
        // object lets the loop skip that one, where the shared one would end the search.
        std::error_code unreadable;
        std::string target = std::filesystem::read_symlink(fd->path(), unreadable).string();
        if (!unreadable && inodes.count(target)) return true;
    }
    return false;
}

bool ConnectLoopbackPair(int& aConnected, int& aAccepted) {
    aConnected = aAccepted = -1;
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return false;
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof(address);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        listen(listener, 1) == 0 &&
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        // One thread can play both ends: the kernel queues the finished connection in the
        // listener's backlog, so connect returns before accept is called.
        aConnected = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (aConnected >= 0 &&
            connect(aConnected, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
            aAccepted = accept(listener, nullptr, nullptr);
    }
    // An accepted socket lives on without its listener, so the listener goes on success and
    // failure alike.
    close(listener);
    if (aAccepted >= 0) return true;
    if (aConnected >= 0) close(aConnected);
    aConnected = -1;
    return false;
}

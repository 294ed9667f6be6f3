#ifndef BENCH_NETWORK_H
#define BENCH_NETWORK_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "FunctionEvent.h"
#include "RtThreadInterface.h"
#include "RtThreadManager.h"

// What the network benchmarks share: running code on the network thread, where every socket
// lives, and finding a free loopback port.
namespace benchnet {

// Runs aFn on the network thread and returns once it has run.
inline void OnNetwork(std::function<void()> aFn) {
    CRtThreadManager::Instance()
        ->GetThreadEventQueue(CRtThreadManager::TT_NETWORK)
        ->SendEvent(new FunctionEvent(std::move(aFn)));
}

// A loopback port that was free a moment ago, for sockets of aType.
inline unsigned short FreePort(int aType = SOCK_STREAM) {
    int fd = socket(AF_INET, aType, 0);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    socklen_t len = sizeof(sa);
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    close(fd);
    return ntohs(sa.sin_port);
}

}  // namespace benchnet

#endif

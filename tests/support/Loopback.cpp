#include "support/Loopback.h"

#include <arpa/inet.h>
#include <unistd.h>

sockaddr_in LoopbackAddress(unsigned short aPort) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(aPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

unsigned short FreeLoopbackPort(int aType) {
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

bool LoopbackAccepts(unsigned short aPort) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address = LoopbackAddress(aPort);
    bool accepted = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return accepted;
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
        aConnected = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (aConnected >= 0 &&
            connect(aConnected, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
            aAccepted = accept(listener, nullptr, nullptr);
    }
    close(listener);
    if (aAccepted >= 0) return true;
    if (aConnected >= 0) close(aConnected);
    aConnected = -1;
    return false;
}

#ifndef LOOPBACK_H
#define LOOPBACK_H

#include <netinet/in.h>
#include <sys/socket.h>

// Addresses and ports on 127.0.0.1, where every networking test and benchmark stays.
sockaddr_in LoopbackAddress(unsigned short aPort);

// A port that was free a moment ago for sockets of aType, or 0 when none could be had. Someone
// else may take it before the caller binds it, so a listener retries with another.
unsigned short FreeLoopbackPort(int aType = SOCK_STREAM);

// Whether something accepts TCP connections on the port now.
bool LoopbackAccepts(unsigned short aPort);

// A connected TCP pair: aConnected made the connection, aAccepted took it. False, with both
// -1, when it could not be made.
bool ConnectLoopbackPair(int& aConnected, int& aAccepted);

#endif

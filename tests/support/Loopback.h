#ifndef LOOPBACK_H
#define LOOPBACK_H

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>

// Addresses and ports on 127.0.0.1, where every networking test and benchmark stays.
sockaddr_in LoopbackAddress(unsigned short aPort);

// A port that was free a moment ago for sockets of aType, or 0 when none could be had. Someone
// else may take it before the caller binds it, so a listener retries with another.
unsigned short FreeLoopbackPort(int aType = SOCK_STREAM);

// A TCP port where nothing listens, so that connects to it are refused; 0 when none could be
// had. It stays bound, not listening, to the end of the process, so that no other program (a
// copy of the same test beside it) can listen there meanwhile.
unsigned short ClosedLoopbackPort();

// Whether something accepts TCP connections on the port now.
bool LoopbackAccepts(unsigned short aPort);

// Whether process aPid holds the socket that listens on the loopback TCP port: a program started
// on a port drawn free may find it taken, and the taker's listener must not pass for its own.
// Where the process's descriptors cannot be read, whether something accepts on the port.
bool ProcessListensOn(pid_t aPid, unsigned short aPort);

// A connected TCP pair: aConnected made the connection, aAccepted took it. False, with both
// -1, when it could not be made.
bool ConnectLoopbackPair(int& aConnected, int& aAccepted);

#endif

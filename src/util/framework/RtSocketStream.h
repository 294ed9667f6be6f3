#ifndef RT_SOCKET_STREAM_H
#define RT_SOCKET_STREAM_H

#include "util/framework/RtSocketBase.h"

// A stream (TCP) socket: opened by acceptors and connectors, carried by the TCP transport.
class CRtSocketStream : public CRtSocketBase {
public:
    int Open(int aFamily, int aReuseAddr);
    // Opens and binds to aLocal; a failed bind leaves the socket closed and errno naming bind.
    int Open(int aFamily, int aReuseAddr, const CRtInetAddr& aLocal);
};

#endif

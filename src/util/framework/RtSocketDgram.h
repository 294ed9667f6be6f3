#ifndef RT_SOCKET_DGRAM_H
#define RT_SOCKET_DGRAM_H

#include "util/framework/RtSocketBase.h"

// A datagram (UDP) socket, bound at opening: the socket of a UDP endpoint.
class CRtSocketDgram : public CRtSocketBase {
public:
    // AF_INET without SO_REUSEADDR, bound to aLocal; a failed bind closes it, errno kept.
    int Open(const CRtInetAddr& aLocal);

    int SendVTo(const iovec* aIov, unsigned aCount, const CRtInetAddr& aPeer) const;
    int RecvFrom(char* aBuffer, unsigned aLength, CRtInetAddr& aPeer, int aFlags = 0) const;
};

#endif

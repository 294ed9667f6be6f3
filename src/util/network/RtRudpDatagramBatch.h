#ifndef RT_RUDP_DATAGRAM_BATCH_H
#define RT_RUDP_DATAGRAM_BATCH_H

#include <sys/uio.h>

#include <vector>

#include "util/h/RtDefines.h"

class IRtTransport;

// The datagrams a reliable UDP connection has built and not yet handed to its UDP transport,
// oldest first. Handing them over as a batch lets the UDP transport send many in one system
// call; what the socket does not take stays, in order, for the next attempt, as a single
// datagram used to.
//
// Lives on the network thread with its connection.
class CRtRudpDatagramBatch {
public:
    void Append(const unsigned char* aBytes, unsigned aLength);
    unsigned GetCount() const { return static_cast<unsigned>(m_Lengths.size()); }
    // Hands the datagrams to aTransport, in order, and keeps those it did not take; the
    // transport's result (RT_OK once all went).
    RtResult SendOn(IRtTransport* aTransport);
    void Clear();

private:
    void DropFront(unsigned aCount);

    std::vector<unsigned char> m_Bytes;
    std::vector<unsigned> m_Lengths;
    std::vector<iovec> m_Iov;
};

#endif

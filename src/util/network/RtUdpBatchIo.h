#ifndef RT_UDP_BATCH_IO_H
#define RT_UDP_BATCH_IO_H

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <vector>

// Many datagrams per system call on a non-blocking UDP socket. On loopback and on most links
// the kernel's cost of a datagram is mostly per call and per trip through the stack, not per
// byte: one call that takes a run of datagrams, and a run of equal-sized datagrams that goes
// down the stack as one buffer and is cut into datagrams at the device (UDP segmentation) or
// arrives as one buffer (UDP coalescing), cost a fraction of one call per datagram. Every
// datagram still goes on the wire on its own, with the same bytes, in the same order.
//
// Reading: a receiver's buffers hold up to kBatch reads, each up to 64 KiB, which on a socket
// that coalesces may be a run of datagrams of one peer; Datagram() gives them one by one, in
// the order the socket had them.
//
// Not thread-safe: a sender's or receiver's state is used by one thread at a time.
class CRtUdpBatchIo {
public:
    enum { kBatch = 16, kReadBytes = 65536 };
    // Datagrams per segmented buffer, and its bytes: what the kernel allows at most.
    enum { kMaxSegments = 64, kMaxSegmentedBytes = 65000 };

    CRtUdpBatchIo();

    // Asks the kernel to hand a run of one peer's datagrams over as one read. False where it
    // cannot; reading works either way.
    static bool EnableCoalescing(int aFd);

    // Sends the datagrams to aPeer, in order, as far as the socket takes them. Returns how
    // many went; -1 when none did, with errno set (EAGAIN: the socket is full). A link that
    // refuses segmentation turns it off for this sender and its datagrams go one by one.
    int SendTo(int aFd, const iovec* aDatagrams, unsigned aCount, const sockaddr* aPeer,
               socklen_t aPeerLength);
    bool IsSegmenting() const { return m_bSegmenting; }

    // One system call: reads what waits, up to kBatch reads. Returns the datagrams read; -1
    // with errno when the call failed (EAGAIN: nothing waited). A datagram longer than
    // aMaxDatagram is cut to it, as a shorter read buffer would cut it.
    int Receive(int aFd, unsigned aMaxDatagram);
    // System reads of the last Receive: fewer than kBatch means the socket was empty.
    unsigned GetReadCount() const { return m_nReads; }
    // Datagram aIndex of the last Receive, valid until the next one.
    const char* Datagram(unsigned aIndex, unsigned& aLength, sockaddr_in& aFrom) const;

private:
    struct Piece {
        unsigned read;
        unsigned offset;
        unsigned length;
    };

    // How many datagrams from aFirst make one segmented buffer: a run of one size, and one
    // shorter datagram may end it.
    static unsigned RunLength(const iovec* aDatagrams, unsigned aFirst, unsigned aCount);

    bool m_bSegmenting;
    std::vector<char> m_Reads;    // kBatch reads of kReadBytes
    std::vector<Piece> m_Pieces;  // of the last Receive
    unsigned m_nReads;
    sockaddr_in m_From[kBatch];

    CRtUdpBatchIo(const CRtUdpBatchIo&) = delete;
    CRtUdpBatchIo& operator=(const CRtUdpBatchIo&) = delete;
};

#endif

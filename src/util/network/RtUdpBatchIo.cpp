/*
 * Sends and receives runs of UDP datagrams with few system calls. On the way out, SendTo groups
 * neighbouring datagrams with RunLength, describes each group in one message with its segment size
 * as control data, and passes up to kBatch messages to sendmmsg. On the way in, Receive fills the
 * fixed slots of one buffer with recvmmsg and records where each datagram lies, and Datagram looks
 * up that record, so it depends on the latest Receive. The segmentation flag outlives a call: once
 * cleared, it stays off for that object.
 */
#include "util/network/RtUdpBatchIo.h"

#include <netinet/udp.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "util/h/RtDebug.h"

#ifndef UDP_SEGMENT
// Build headers may lack these names although the running kernel knows the options.
#define UDP_SEGMENT 103
#endif
#ifndef UDP_GRO
#define UDP_GRO 104
#endif
#ifndef SOL_UDP
#define SOL_UDP 17
#endif

namespace {
// The alignment matters because the buffer is accessed through a cmsghdr pointer, which a plain
// char array need not suit.
struct SegmentControl {
    alignas(cmsghdr) char bytes[CMSG_SPACE(sizeof(uint16_t))];
};
struct CoalescedControl {
    alignas(cmsghdr) char bytes[CMSG_SPACE(sizeof(int))];
};

size_t TotalLength(const iovec* aDatagrams, unsigned aCount) {
    size_t total = 0;
    for (unsigned i = 0; i < aCount; ++i) total += aDatagrams[i].iov_len;
    return total;
}

// The segment size of a coalesced read; 0 for a single datagram.
unsigned SegmentSizeOf(msghdr& aHeader) {
    for (cmsghdr* c = CMSG_FIRSTHDR(&aHeader); c; c = CMSG_NXTHDR(&aHeader, c)) {
        if (c->cmsg_level == SOL_UDP && c->cmsg_type == UDP_GRO) {
            // The kernel reports this size as an int, whereas the send side passes a 16-bit value.
            int size = 0;
            memcpy(&size, CMSG_DATA(c), sizeof(size));
            return size > 0 ? static_cast<unsigned>(size) : 0;
        }
    }
    return 0;
}
}  // namespace

CRtUdpBatchIo::CRtUdpBatchIo() : m_bSegmenting(true), m_nReads(0), m_From() {}

bool CRtUdpBatchIo::EnableCoalescing(int aFd) {
    int on = 1;
    return ::setsockopt(aFd, SOL_UDP, UDP_GRO, &on, sizeof(on)) == 0;
}

// Needs aFirst below aCount. Sizes 1200, 1200, 500, 1200 give a run of 3, as the shorter one ends
// it. With equal datagrams of 1200 bytes the byte limit comes first: 54 make 64800, and a 55th
// would exceed 65000.
unsigned CRtUdpBatchIo::RunLength(const iovec* aDatagrams, unsigned aFirst, unsigned aCount) {
    const size_t size = aDatagrams[aFirst].iov_len;
    size_t bytes = size;
    unsigned length = 1;
    while (aFirst + length < aCount && length < kMaxSegments) {
        const size_t next = aDatagrams[aFirst + length].iov_len;
        // An empty datagram cannot be a segment, and a longer one would be cut.
        if (next == 0 || next > size || bytes + next > kMaxSegmentedBytes) break;
        bytes += next;
        ++length;
        if (next < size) break;
    }
    return length;
}

int CRtUdpBatchIo::SendTo(int aFd, const iovec* aDatagrams, unsigned aCount, const sockaddr* aPeer,
                          socklen_t aPeerLength) {
    mmsghdr messages[kBatch];
    SegmentControl controls[kBatch];
    unsigned runs[kBatch];
    unsigned sent = 0;
    while (sent < aCount) {
        unsigned count = 0;
        for (unsigned next = sent; next < aCount && count < kBatch; ++count) {
            const unsigned run = m_bSegmenting ? RunLength(aDatagrams, next, aCount) : 1;
            msghdr& header = messages[count].msg_hdr;
            header = msghdr();
            header.msg_name = const_cast<sockaddr*>(aPeer);
            header.msg_namelen = aPeerLength;
            header.msg_iov = const_cast<iovec*>(aDatagrams + next);
            header.msg_iovlen = run;
            if (run > 1) {
                header.msg_control = controls[count].bytes;
                header.msg_controllen = sizeof(controls[count].bytes);
                cmsghdr* control = CMSG_FIRSTHDR(&header);
                control->cmsg_level = SOL_UDP;
                control->cmsg_type = UDP_SEGMENT;
                control->cmsg_len = CMSG_LEN(sizeof(uint16_t));
                // Fits 16 bits: a run of two or more holds at most 65000 bytes in total.
                const uint16_t segment = static_cast<uint16_t>(aDatagrams[next].iov_len);
                memcpy(CMSG_DATA(control), &segment, sizeof(segment));
            }
            messages[count].msg_len = 0;
            runs[count] = run;
            next += run;
        }
        // sendmmsg reports an error only when the first message fails, so errno below concerns
        // runs[0].
        const int taken = ::sendmmsg(aFd, messages, count, 0);
        if (taken < 0) {
            const int error = errno;
            // A device without segmentation or a datagram beyond the link's size: the same
            // datagrams one by one, from now on.
            if (runs[0] > 1 && (error == EINVAL || error == EIO || error == EOPNOTSUPP)) {
                RT_WARNING_TRACE(
                    "CRtUdpBatchIo::SendTo, segmentation refused, sending "
                    "datagrams one by one! err="
                    << error << " bytes=" << TotalLength(aDatagrams + sent, runs[0]));
                // Nothing of this batch went and sent is unchanged, so the next pass rebuilds the
                // same datagrams as single messages.
                m_bSegmenting = false;
                continue;
            }
            if (sent > 0) return static_cast<int>(sent);
            errno = error;
            return -1;
        }
        // The result counts messages, not datagrams: with runs of 3, 1 and 2, a result of 2 adds
        // 4.
        for (int i = 0; i < taken; ++i) sent += runs[i];
        // The socket took only part: the next call tells why, or the socket is full.
        if (static_cast<unsigned>(taken) < count) {
            const unsigned before = sent;
            const int again = SendTo(aFd, aDatagrams + sent, aCount - sent, aPeer, aPeerLength);
            return again < 0 ? static_cast<int>(before) : static_cast<int>(before) + again;
        }
    }
    return static_cast<int>(sent);
}

int CRtUdpBatchIo::Receive(int aFd, unsigned aMaxDatagram) {
    // Allocated on the first read, so an object that only sends never holds this 1 MiB.
    if (m_Reads.empty()) m_Reads.resize(static_cast<size_t>(kBatch) * kReadBytes);
    mmsghdr messages[kBatch];
    iovec buffers[kBatch];
    CoalescedControl controls[kBatch];
    for (unsigned i = 0; i < kBatch; ++i) {
        buffers[i].iov_base = &m_Reads[static_cast<size_t>(i) * kReadBytes];
        buffers[i].iov_len = kReadBytes;
        msghdr& header = messages[i].msg_hdr;
        header = msghdr();
        header.msg_name = &m_From[i];
        header.msg_namelen = sizeof(m_From[i]);
        header.msg_iov = &buffers[i];
        header.msg_iovlen = 1;
        header.msg_control = controls[i].bytes;
        header.msg_controllen = sizeof(controls[i].bytes);
        messages[i].msg_len = 0;
    }
    // Cleared before the call, so a failed read leaves no datagrams of an earlier one.
    m_Pieces.clear();
    m_nReads = 0;
    const int reads = ::recvmmsg(aFd, messages, kBatch, 0, nullptr);
    if (reads < 0) return -1;
    m_nReads = static_cast<unsigned>(reads);
    for (int i = 0; i < reads; ++i) {
        const unsigned length = messages[i].msg_len;
        const unsigned segment = SegmentSizeOf(messages[i].msg_hdr);
        // A read of 3000 bytes with segment size 1200 yields pieces of 1200, 1200 and 600.
        const unsigned step = segment > 0 ? segment : std::max(length, 1u);
        // An empty datagram is none.
        for (unsigned offset = 0; offset < length; offset += step) {
            const unsigned piece = std::min(step, length - offset);
            // Only the recorded length is cut; the offset still advances by the full step, so the
            // next datagram starts in the right place.
            m_Pieces.push_back({static_cast<unsigned>(i), offset, std::min(piece, aMaxDatagram)});
        }
    }
    // Can be 0 although reads succeeded, when they were all empty.
    return static_cast<int>(m_Pieces.size());
}

// aIndex must be below the last Receive's result. Pieces of one read share its sender address.
const char* CRtUdpBatchIo::Datagram(unsigned aIndex, unsigned& aLength, sockaddr_in& aFrom) const {
    const Piece& piece = m_Pieces[aIndex];
    aLength = piece.length;
    aFrom = m_From[piece.read];
    return &m_Reads[static_cast<size_t>(piece.read) * kReadBytes + piece.offset];
}

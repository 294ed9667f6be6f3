/*
 * Opens an IPv4 UDP socket bound to a local address and moves one datagram per call, gathered from
 * several buffers when sending and read into one when receiving.
 */
#include "util/framework/RtSocketDgram.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include "util/framework/RtInetAddr.h"

int CRtSocketDgram::Open(const CRtInetAddr& aLocal) {
    if (CRtSocketBase::Open(AF_INET, SOCK_DGRAM, 0, 0) == -1) return -1;
    if (::bind(m_Handle, aLocal.GetPtr(), static_cast<socklen_t>(aLocal.GetSize())) == -1) {
        return CloseKeepingErrno();
    }
    return 0;
}

int CRtSocketDgram::SendVTo(const iovec* aIov, unsigned aCount, const CRtInetAddr& aPeer) const {
    msghdr msg = {};
    // msghdr has no const members, hence the casts; sendmsg only reads through them.
    msg.msg_name = const_cast<sockaddr*>(aPeer.GetPtr());
    msg.msg_namelen = static_cast<socklen_t>(aPeer.GetSize());
    msg.msg_iov = const_cast<iovec*>(aIov);
    msg.msg_iovlen = aCount;
    return static_cast<int>(::sendmsg(m_Handle, &msg, 0));
}

int CRtSocketDgram::RecvFrom(char* aBuffer, unsigned aLength, CRtInetAddr& aPeer,
                             int aFlags) const {
    sockaddr_in sa = {};
    socklen_t len = sizeof(sa);
    int rv = static_cast<int>(
        ::recvfrom(m_Handle, aBuffer, aLength, aFlags, reinterpret_cast<sockaddr*>(&sa), &len));
    // Zero counts as success: an empty datagram is valid and has a sender.
    if (rv >= 0) aPeer.SetSockAddr(sa);
    return rv;
}

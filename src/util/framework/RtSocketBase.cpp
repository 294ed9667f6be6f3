/*
 * Holds one socket descriptor in m_Handle and passes it to the system calls for options, addresses
 * and data. Open replaces any earlier descriptor, and a failure after creation closes the new one
 * through CloseKeepingErrno.
 */
#include "util/framework/RtSocketBase.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "util/framework/RtErrnoGuard.h"
#include "util/framework/RtInetAddr.h"

int CRtSocketBase::Open(int aFamily, int aType, int aProtocol, int aReuseAddr) {
    Close(0);
    m_Handle = ::socket(aFamily, aType, aProtocol);
    if (m_Handle == RT_INVALID_HANDLE) return -1;
    if (aFamily != AF_UNIX && aReuseAddr) {
        int on = 1;
        if (SetOption(SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) == -1) return CloseKeepingErrno();
    }
    return 0;
}

int CRtSocketBase::Close(int /*aReason*/) {
    if (m_Handle == RT_INVALID_HANDLE) return 0;
    int rv = ::close(m_Handle);
    // Cleared even when close fails: Linux has usually released the number by then, and a second
    // close could hit a descriptor opened elsewhere.
    m_Handle = RT_INVALID_HANDLE;
    return rv;
}

int CRtSocketBase::CloseKeepingErrno() {
    CRtErrnoGuard keep;
    Close(0);
    return -1;
}

int CRtSocketBase::SetOption(int aLevel, int aOption, const void* aValue, int aLength) const {
    return ::setsockopt(m_Handle, aLevel, aOption, aValue, static_cast<socklen_t>(aLength));
}

int CRtSocketBase::GetOption(int aLevel, int aOption, void* aValue, int* aLength) const {
    // The length goes both ways: the buffer's size in, the bytes filled in out. A null aLength
    // gives the kernel size 0.
    socklen_t len = aLength ? static_cast<socklen_t>(*aLength) : 0;
    int rv = ::getsockopt(m_Handle, aLevel, aOption, aValue, &len);
    if (aLength) *aLength = static_cast<int>(len);
    return rv;
}

namespace {
typedef int (*NameCall)(int, sockaddr*, socklen_t*);

// One body serves getsockname and getpeername, which share a signature. aAddr is left as it was
// when the call fails.
int QueryAddr(NameCall aCall, int aHandle, CRtInetAddr& aAddr) {
    sockaddr_in sa = {};
    socklen_t len = sizeof(sa);
    int rv = aCall(aHandle, reinterpret_cast<sockaddr*>(&sa), &len);
    if (rv == 0) aAddr.SetSockAddr(sa);
    return rv;
}
}  // namespace

int CRtSocketBase::GetLocalAddr(CRtInetAddr& aAddr) const {
    return QueryAddr(::getsockname, m_Handle, aAddr);
}

int CRtSocketBase::GetRemoteAddr(CRtInetAddr& aAddr) const {
    return QueryAddr(::getpeername, m_Handle, aAddr);
}

// The count can be less than the buffers hold, say 100 of 150 bytes on a non-blocking stream;
// sending the rest is up to the caller.
int CRtSocketBase::SendV(const iovec* aIov, unsigned aCount) const {
    return static_cast<int>(::writev(m_Handle, aIov, static_cast<int>(aCount)));
}

int CRtSocketBase::Recv(char* aBuffer, unsigned aLength, int aFlags) const {
    return static_cast<int>(::recv(m_Handle, aBuffer, aLength, aFlags));
}

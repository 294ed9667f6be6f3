/*
 * Creates TCP sockets through the base class, unbound or bound to a local address.
 */
#include "util/framework/RtSocketStream.h"

#include <sys/socket.h>

#include "util/framework/RtInetAddr.h"

int CRtSocketStream::Open(int aFamily, int aReuseAddr) {
    return CRtSocketBase::Open(aFamily, SOCK_STREAM, 0, aReuseAddr);
}

int CRtSocketStream::Open(int aFamily, int aReuseAddr, const CRtInetAddr& aLocal) {
    // SO_REUSEADDR has to be set before bind, the call it affects.
    if (Open(aFamily, aReuseAddr) == -1) return -1;
    if (::bind(m_Handle, aLocal.GetPtr(), static_cast<socklen_t>(aLocal.GetSize())) == -1) {
        return CloseKeepingErrno();
    }
    return 0;
}

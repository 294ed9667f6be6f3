/*
 * Makes and closes a connected local socket pair, with the receive buffer set on the read end and
 * the send buffer on the write end. A failed Open leaves both handles invalid.
 */
#include "util/framework/RtPipe.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "util/framework/RtErrnoGuard.h"
#include "util/h/RtDebug.h"

namespace {
const unsigned kMaxBufferSize = 0xffff;
const int kCloseFailed = 20001;

int CloseHandle(int& aHandle) {
    if (aHandle == RT_INVALID_HANDLE) return 0;
    int rv = ::close(aHandle);
    // Cleared even when close() fails, so a number the system may have reused is not closed twice.
    aHandle = RT_INVALID_HANDLE;
    return rv;
}
}  // namespace

int CRtPipe::Open(unsigned aBufferSize) {
    // Opening again replaces the earlier pair instead of leaking it.
    Close();
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == -1) {
        RT_ERROR_TRACE_THIS("CRtPipe::Open, socketpair() failed! err=" << errno);
        return -1;
    }
    m_ReadHandle = fds[0];
    m_WriteHandle = fds[1];

    int size = static_cast<int>(aBufferSize > kMaxBufferSize ? kMaxBufferSize : aBufferSize);
    if (::setsockopt(m_ReadHandle, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size)) == -1) {
        RT_ERROR_TRACE_THIS("CRtPipe::Open, setsockopt(0) failde! err=" << errno);
        CloseBothKeepingErrno();
        return RT_ERROR_NOT_AVAILABLE;
    }
    if (::setsockopt(m_WriteHandle, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size)) == -1) {
        RT_ERROR_TRACE_THIS("CRtPipe::Open, setsockopt(1) failde! err=" << errno);
        CloseBothKeepingErrno();
        return RT_ERROR_NOT_AVAILABLE;
    }
    return 0;
}

int CRtPipe::Close() {
    // Both closes run before either result is tested, so one failure cannot leave the other end
    // open.
    int rvRead = CloseHandle(m_ReadHandle);
    int rvWrite = CloseHandle(m_WriteHandle);
    return (rvRead == -1 || rvWrite == -1) ? kCloseFailed : 0;
}

// Lets the caller of Open still read the errno of the failed setsockopt().
void CRtPipe::CloseBothKeepingErrno() {
    CRtErrnoGuard keep;
    Close();
}

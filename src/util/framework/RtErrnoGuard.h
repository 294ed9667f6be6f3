#ifndef RT_ERRNO_GUARD_H
#define RT_ERRNO_GUARD_H

#include <cerrno>

// Keeps errno across clean-up: a failure path that closes a socket must leave the caller the
// errno of the call that failed, not that of close().
class CRtErrnoGuard {
public:
    CRtErrnoGuard() : m_nErrno(errno) {}
    ~CRtErrnoGuard() { errno = m_nErrno; }

    CRtErrnoGuard(const CRtErrnoGuard&) = delete;
    CRtErrnoGuard& operator=(const CRtErrnoGuard&) = delete;

private:
    int m_nErrno;
};

#endif

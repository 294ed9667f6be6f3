/*
 * Waits on an epoll descriptor with the finer time-out call and, once that reports ENOSYS, sets a
 * flag that sends later waits straight to the millisecond call.
 */
#include "util/framework/RtEpollWait.h"

#include <cerrno>
#include <climits>

#include "util/h/RtDebug.h"

CRtEpollWait& CRtEpollWait::Kernel() {
    static CRtEpollWait s_kernel(::epoll_pwait2, ::epoll_pwait);
    return s_kernel;
}

int CRtEpollWait::Wait(int aEpoll, epoll_event* aEvents, int aMaxEvents, const timespec* aTimeout) {
    if (!m_bWithoutPwait2.load(std::memory_order_relaxed)) {
        const int n = m_pPwait2(aEpoll, aEvents, aMaxEvents, aTimeout, nullptr);
        // Other failures, such as EINTR, go back to the caller with errno intact.
        if (n != -1 || errno != ENOSYS) return n;
        // Several threads may get here together; exchange lets one of them log.
        if (!m_bWithoutPwait2.exchange(true)) {
            RT_WARNING_TRACE(
                "CRtEpollWait::Wait, epoll_pwait2() not supported, waiting with epoll_pwait() "
                "in whole milliseconds");
        }
    }
    return m_pPwait(aEpoll, aEvents, aMaxEvents, TimeoutMs(aTimeout), nullptr);
}

int CRtEpollWait::TimeoutMs(const timespec* aTimeout) {
    if (!aTimeout) return -1;
    if (aTimeout->tv_sec < 0) return 0;
    if (aTimeout->tv_sec >= INT_MAX / 1000) return INT_MAX;
    const long long kNsPerMs = 1000000;
    // 2 s and 1 ns become 2000 + 1 = 2001 ms; zero stays 0.
    const long long ms = static_cast<long long>(aTimeout->tv_sec) * 1000 +
                         (aTimeout->tv_nsec + kNsPerMs - 1) / kNsPerMs;
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

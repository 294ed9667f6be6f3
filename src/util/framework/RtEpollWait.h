#ifndef RT_EPOLL_WAIT_H
#define RT_EPOLL_WAIT_H

#include <signal.h>
#include <sys/epoll.h>
#include <time.h>

#include <atomic>

// The wait of an epoll reactor. epoll_pwait2 takes the nanosecond time-out the timers ask for,
// but the kernel has it only from Linux 5.11, and some sandboxes and tools refuse it: where it
// answers ENOSYS, this and every later wait go to epoll_pwait, whose time-out is whole
// milliseconds, rounded up so that a timer a fraction of a millisecond ahead is waited for
// rather than polled. The switch is logged once.
//
// Kernel() is the one every reactor uses; tests make their own with other calls in their place.
// Wait may be called from several threads at once.
class CRtEpollWait {
public:
    using Pwait2 = int (*)(int, epoll_event*, int, const timespec*, const sigset_t*);
    using Pwait = int (*)(int, epoll_event*, int, int, const sigset_t*);

    CRtEpollWait(Pwait2 aPwait2, Pwait aPwait) : m_pPwait2(aPwait2), m_pPwait(aPwait) {}

    static CRtEpollWait& Kernel();

    // As epoll_pwait2 without a signal mask: aTimeout null waits without end.
    int Wait(int aEpoll, epoll_event* aEvents, int aMaxEvents, const timespec* aTimeout);

    // aTimeout as epoll_pwait takes it: -1 for none, else milliseconds rounded up, at most
    // INT_MAX.
    static int TimeoutMs(const timespec* aTimeout);

private:
    const Pwait2 m_pPwait2;
    const Pwait m_pPwait;
    std::atomic<bool> m_bWithoutPwait2{false};
};

#endif

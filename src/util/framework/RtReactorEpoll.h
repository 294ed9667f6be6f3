#ifndef RT_REACTOR_EPOLL_H
#define RT_REACTOR_EPOLL_H

#include <sys/epoll.h>

#include <atomic>
#include <vector>

#include "util/framework/RtEpollWait.h"
#include "util/framework/RtReactorBase.h"
#include "util/framework/RtReactorNotifyPipe.h"

// The network thread's reactor on Linux: the kernel keeps the watched set, so an iteration
// costs what is ready rather than every handle, and handles are not limited to what an fd_set
// holds. Dispatch is the select reactor's: timers first, then the handles ready for reading in
// handle order, then those ready for writing in handle order, with the same callbacks and the
// same skipping of handles removed during the pass. Woken early by records on its notify pipe.
// Lives on the thread that opened it.
class CRtReactorEpoll : public CRtReactorBase {
public:
    // aWait is the kernel's unless a test stands in for it.
    explicit CRtReactorEpoll(CRtEpollWait& aWait = CRtEpollWait::Kernel()) : m_Wait(aWait) {}
    ~CRtReactorEpoll() override;

    int Open() override;
    int NotifyHandler(IRtEventHandler* aEh, IRtEventHandler::MASK aMask) override;
    // RT_OK once stopped; RT_ERROR_FAILURE when the wait fails.
    int RunEventLoop() override;
    // From any thread; the loop leaves at the start of its next iteration.
    int StopEventLoop() override;
    int Close() override;

    void OnHandleRemoved(int aFd) override;
    int OnHandleRegister(int aFd, IRtEventHandler::MASK aMask, IRtEventHandler* aEh) override;
    int OnHandleModify(int aFd, IRtEventHandler::MASK aMask) override;
    int GetWaitLimit() const override;

private:
    // The ready handles of one pass, in handle order; aMask is the pass's dispatch mask.
    void ProcessReady(uint32_t aEvents, IRtEventHandler::MASK aMask);
    void CloseEpoll();

    CRtEpollWait& m_Wait;
    int m_nEpoll = -1;
    std::vector<epoll_event> m_Ready;
    size_t m_nReady = 0;  // of m_Ready, from the last wait
    CRtReactorNotifyPipe m_NotifyPipe;
    // Written by the stopping thread while the loop reads it.
    std::atomic<bool> m_bStopRequested{false};
};

#endif

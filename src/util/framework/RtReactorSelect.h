#ifndef RT_REACTOR_SELECT_H
#define RT_REACTOR_SELECT_H

#include <sys/select.h>

#include <atomic>

#include "util/framework/RtReactorBase.h"
#include "util/framework/RtReactorNotifyPipe.h"

// The reactor of the network thread: one select() per iteration over the whole handle table,
// woken early by records on its notify pipe. Lives on the thread that opened it.
class CRtReactorSelect : public CRtReactorBase {
public:
    CRtReactorSelect() = default;
    ~CRtReactorSelect() override;

    int Open() override;
    int NotifyHandler(IRtEventHandler* aEh, IRtEventHandler::MASK aMask) override;
    // RT_OK once stopped; RT_ERROR_FAILURE when select() fails.
    int RunEventLoop() override;
    // From any thread; the loop leaves at the start of its next iteration.
    int StopEventLoop() override;
    int Close() override;

    void OnHandleRemoved(int aFd) override;
    // Handles of FD_SETSIZE and above do not fit an fd_set.
    int GetWaitLimit() const override { return FD_SETSIZE; }
    int OnHandleRegister(int aFd, IRtEventHandler::MASK aMask, IRtEventHandler* aEh) override;

private:
    void ProcessFdSet(const fd_set& aSet, int aMaxFd, IRtEventHandler::MASK aMask);

    CRtReactorNotifyPipe m_NotifyPipe;
    // Written by the stopping thread while the loop reads it.
    std::atomic<bool> m_bStopRequested{false};
};

#endif

/*
 * Runs an event loop on select(). Each iteration expires timers, builds the descriptor sets from
 * the handler table, waits no longer than the next timer allows, then dispatches readable handles
 * before writable ones. NotifyHandler and StopEventLoop reach a loop blocked in select() through
 * the notify pipe, which Open sets up after the base.
 */
#include "util/framework/RtReactorSelect.h"

#include <sys/select.h>

#include <cerrno>

#include "util/h/RtDebug.h"

namespace {
// CONNECT_MASK is in both passes because a finished connect makes a socket writable, and a failed
// one makes it readable too.
const IRtEventHandler::MASK kReadPass =
    IRtEventHandler::ACCEPT_MASK | IRtEventHandler::CONNECT_MASK | IRtEventHandler::READ_MASK;
const IRtEventHandler::MASK kWritePass =
    IRtEventHandler::CONNECT_MASK | IRtEventHandler::WRITE_MASK;
}  // namespace

CRtReactorSelect::~CRtReactorSelect() { m_NotifyPipe.Close(); }

int CRtReactorSelect::Open() {
    int rv = CRtReactorBase::Open();
    if (rv == RT_OK) rv = m_NotifyPipe.Open(this);
    if (rv != RT_OK) {
        Close();
        RT_ERROR_TRACE_THIS("CRtReactorSelect::Open, failed! rv=" << rv);
        return rv;
    }
    // A stop left from an earlier run would otherwise end the new loop at its first test.
    m_bStopRequested = false;
    SetStartFlag();
    RT_INFO_TRACE_THIS("CRtReactorSelect::Open()");
    // Events posted before the pipe existed could not wake anyone.
    if (GetPendingEventsCount() > 0) WakeForPostedEvents();
    return RT_OK;
}

int CRtReactorSelect::NotifyHandler(IRtEventHandler* aEh, IRtEventHandler::MASK aMask) {
    return m_NotifyPipe.Notify(aEh, aMask);
}

int CRtReactorSelect::RunEventLoop() {
    RT_INFO_TRACE_THIS("CRtReactorSelect::RunEventLoop");
    while (!IsFlagStopped() && !m_bStopRequested) {
        // s_tvMax stands for no timer due; it leaves timeout null, so select() waits until a
        // handle is ready.
        CRtTimeValue wait = CRtTimeValue::s_tvMax;
        if (m_pTimerQueue) m_pTimerQueue->CheckExpire(&wait);

        // select() overwrites its sets with the result, so they are built afresh for each wait.
        fd_set readSet, writeSet, exceptSet;
        FD_ZERO(&readSet);
        FD_ZERO(&writeSet);
        FD_ZERO(&exceptSet);
        int maxFd = m_EhRepository.FillFdSets(readSet, writeSet, exceptSet);

        timeval tv;
        timeval* timeout = nullptr;
        if (!(wait == CRtTimeValue::s_tvMax)) {
            // An overdue timer can leave a negative wait, which select() rejects with EINVAL; zero
            // makes it a poll.
            if (wait < CRtTimeValue::s_tvZero) wait = CRtTimeValue::s_tvZero;
            tv.tv_sec = static_cast<time_t>(wait.GetSec());
            tv.tv_usec = static_cast<suseconds_t>(wait.GetUsec());
            timeout = &tv;
        }
        // The first argument is the highest descriptor plus one: with maxFd 7, passing 8 covers 0
        // to 7.
        int n = ::select(maxFd + 1, &readSet, &writeSet, &exceptSet, timeout);
        // On a timeout or a signal no handle is dispatched; going back to the top runs the timers
        // that are due.
        if (n == 0 || (n == -1 && errno == EINTR)) continue;
        if (n == -1) {
            RT_ERROR_TRACE_THIS("CRtReactorSelect::RunEventLoop, select() failed! nMaxFd="
                                << maxFd << " err=" << errno);
            return RT_ERROR_FAILURE;
        }
        ProcessFdSet(readSet, maxFd, kReadPass);
        ProcessFdSet(writeSet, maxFd, kWritePass);
    }
    SetStopFlag();
    return RT_OK;
}

void CRtReactorSelect::ProcessFdSet(const fd_set& aSet, int aMaxFd, IRtEventHandler::MASK aMask) {
    // Handles removed by an earlier callback of this pass are skipped: the slot is read again.
    for (int fd = 0; fd <= aMaxFd; ++fd) {
        if (!FD_ISSET(fd, &aSet) || !m_EhRepository.IsVaildHandle(fd)) continue;
        if (m_EhRepository.GetElement()[fd].IsCleared()) continue;
        ProcessHandleEvent(fd, aMask, 0, false);
    }
}

int CRtReactorSelect::StopEventLoop() {
    // A loop already told to stop needs no second wake-up (it may be closed by now).
    if (m_bStopRequested.exchange(true)) return RT_OK;
    // The flag is set before this record goes out, so the woken loop finds it at its next test.
    m_NotifyPipe.Notify(&m_NotifyPipe, IRtEventHandler::NULL_MASK);
    return RT_OK;
}

int CRtReactorSelect::Close() {
    // The pipe's Close removes its handler through the base, so it comes before the base's own
    // Close.
    m_NotifyPipe.Close();
    return CRtReactorBase::Close();
}

// Nothing to undo: the sets are rebuilt from the handler table in the next iteration.
void CRtReactorSelect::OnHandleRemoved(int /*aFd*/) {}

int CRtReactorSelect::OnHandleRegister(int /*aFd*/, IRtEventHandler::MASK /*aMask*/,
                                       IRtEventHandler* /*aEh*/) {
    return RT_OK;
}

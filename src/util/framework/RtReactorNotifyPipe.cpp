/*
 * Brings notifications from other threads into a reactor's loop as fixed-size records sent over a
 * socket pair. Open makes the pair and registers this object for reading, so a record sent by
 * Notify ends the loop's wait and leads to OnInput, which passes its descriptor and mask to the
 * reactor's ProcessHandleEvent. Notify and the closing of the pair share m_WriteLock; the read end
 * is used without it.
 */
#include "util/framework/RtReactorNotifyPipe.h"

#include <sys/socket.h>

#include <cerrno>

#include "util/framework/RtReactorBase.h"
#include "util/h/RtDebug.h"

namespace {
const unsigned kPipeBufferSize = 0xffff;
const int kSocketError = 20001;
}  // namespace

int CRtReactorNotifyPipe::Open(CRtReactorBase* aReactor) {
    m_pReactor = aReactor;
    RT_ASSERTE_RETURN(m_pReactor, RT_ERROR_INVALID_ARG);

    int rv = m_PipeNotify.Open(kPipeBufferSize);
    if (rv == RT_OK) {
        // Only the read end is switched: a recv with no record waiting must return at once, or it
        // would hold up the whole loop.
        RT_IPC_SAP readEnd;
        readEnd.SetHandle(m_PipeNotify.GetReadHandle());
        if (readEnd.Enable(RT_IPC_SAP::NON_BLOCK) == -1) {
            RT_ERROR_TRACE("CRtReactorNotifyPipe::Open, Enable(NON_BLOCK) failed! err=" << errno);
            rv = kSocketError;
        }
    }
    if (rv == RT_OK) rv = m_pReactor->RegisterHandler(this, IRtEventHandler::READ_MASK);
    if (rv != RT_OK) {
        Close();
        return rv;
    }
    RT_INFO_TRACE_THIS("CRtReactorNotifyPipe::Open, read_fd=" << m_PipeNotify.GetReadHandle()
                                                              << " write_fd="
                                                              << m_PipeNotify.GetWriteHandle());
    return RT_OK;
}

int CRtReactorNotifyPipe::Close() {
    // The handler is removed while GetHandle still gives the watched descriptor. Clearing
    // m_pReactor afterwards keeps a second Close, such as the destructor's, from removing it
    // again.
    int readFd = m_PipeNotify.GetReadHandle();
    if (m_pReactor && readFd != RT_INVALID_HANDLE) {
        m_pReactor->RemoveHandler(this, IRtEventHandler::ALL_EVENTS_MASK);
    }
    m_pReactor = nullptr;
    // A writer blocked on a full pipe gets EPIPE and lets go of the lock.
    if (readFd != RT_INVALID_HANDLE) ::shutdown(readFd, SHUT_RDWR);
    CRtMutexGuardT<CRtMutexThread> guard(m_WriteLock);
    m_PipeNotify.Close();
    return RT_OK;
}

int CRtReactorNotifyPipe::Notify(IRtEventHandler* aEh, IRtEventHandler::MASK aMask) {
    // Taken first: a stop notifies this pipe itself, whose handle Close clears under the lock.
    CRtMutexGuardT<CRtMutexThread> guard(m_WriteLock);
    CBuffer record;
    // Only the descriptor crosses the pipe, not the handler's pointer.
    record.m_Fd = aEh ? aEh->GetHandle() : -1;
    record.m_Reserved = 0;
    record.m_Mask = aMask;

    int fd = m_PipeNotify.GetWriteHandle();
    if (fd == RT_INVALID_HANDLE) {
        RT_WARNING_TRACE("CRtReactorNotifyPipe::Notify, WriteHandle INVALID.");
        return RT_ERROR_NOT_INITIALIZED;
    }
    // With MSG_NOSIGNAL a shut-down pair gives EPIPE here instead of a SIGPIPE that could end the
    // process.
    ssize_t nSend = ::send(fd, &record, sizeof(record), MSG_NOSIGNAL);
    // The cast keeps the comparison signed: a failed send gives -1, which is below 16, while
    // against an unsigned size it would turn into a huge number and pass as success.
    if (nSend < static_cast<ssize_t>(sizeof(record))) {
        RT_ERROR_TRACE("CRtReactorNotifyPipe::Notify, nSend=" << (long)nSend << " fd=" << fd
                                                              << " err=" << errno);
        return RT_ERROR_UNEXPECTED;
    }
    return RT_OK;
}

int CRtReactorNotifyPipe::OnInput(int /*aFd*/) {
    CBuffer record;
    int fd = m_PipeNotify.GetReadHandle();
    ssize_t nRecv = ::recv(fd, &record, sizeof(record), 0);
    if (nRecv < static_cast<ssize_t>(sizeof(record))) {
        RT_ERROR_TRACE("CRtReactorNotifyPipe::OnInput, nRecv=" << (long)nRecv << " fd=" << fd
                                                               << " err=" << errno);
        return 0;
    }
    // A record naming the pipe itself only wakes the loop.
    if (record.m_Fd != fd && m_pReactor) {
        m_pReactor->ProcessHandleEvent(record.m_Fd, record.m_Mask, 0, true);
    }
    return 0;
}

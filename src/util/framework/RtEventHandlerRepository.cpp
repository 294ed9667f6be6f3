/*
 * Keeps a table of event handlers in which the descriptor number is the index, so lookups need no
 * search. Open sizes the table from the process's descriptor limit and the caller's wait limit,
 * and has to succeed before Bind, Find and UnBind can work on slots. FillFdSets turns the
 * registered masks into the sets select() takes. The table stores plain pointers and does not own
 * the handlers.
 */
#include "util/framework/RtEventHandlerRepository.h"

#include <sys/resource.h>

#include <cerrno>
#include <climits>
#include <new>

#include "util/h/RtDebug.h"

namespace {
const int kWantedOpenFiles = 8192;
}  // namespace

CRtEventHandlerRepository::~CRtEventHandlerRepository() {
    RT_INFO_TRACE_THIS("CRtEventHandlerRepository::~CRtEventHandlerRepository");
    Close();
}

int CRtEventHandlerRepository::Open(int aWaitLimit) {
    // A second Open is refused until Close has released the table.
    RT_ASSERTE_RETURN(!m_pHandlers, RT_ERROR_ALREADY_INITIALIZED);
    int capacity = 0;
    int rv = SetRlimit(RLIMIT_NOFILE, kWantedOpenFiles, capacity);
    if (rv != RT_OK) return rv;
    // Handles the reactor cannot watch are never admitted.
    if (capacity > aWaitLimit) capacity = aWaitLimit;
    m_pHandlers = new (std::nothrow) CElement[capacity];
    if (!m_pHandlers) return RT_ERROR_OUT_OF_MEMORY;
    // Set after the allocation succeeded, so a failed Open leaves capacity 0 and IsVaildHandle
    // rejects every handle.
    m_nCapacity = capacity;
    return RT_OK;
}

int CRtEventHandlerRepository::Close() {
    // Frees the slots but not the handlers they point to. Calling it again is harmless, as the
    // pointer is then null.
    delete[] m_pHandlers;
    m_pHandlers = nullptr;
    m_nCapacity = 0;
    return RT_OK;
}

int CRtEventHandlerRepository::Find(int aFd, CElement& aEle) const {
    if (!m_pHandlers) return RT_ERROR_NOT_INITIALIZED;
    RT_ASSERTE_RETURN(IsVaildHandle(aFd), RT_ERROR_INVALID_ARG);
    if (m_pHandlers[aFd].IsCleared()) return RT_ERROR_NOT_FOUND;
    aEle = m_pHandlers[aFd];
    return RT_OK;
}

int CRtEventHandlerRepository::Bind(int aFd, const CElement& aEle) {
    RT_ASSERTE_RETURN(IsVaildHandle(aFd), RT_ERROR_INVALID_ARG);
    RT_ASSERTE_RETURN(!aEle.IsCleared(), RT_ERROR_INVALID_ARG);
    RT_ASSERTE_RETURN(m_pHandlers, RT_ERROR_NOT_INITIALIZED);
    bool wasOccupied = !m_pHandlers[aFd].IsCleared();
    m_pHandlers[aFd] = aEle;
    // RT_ERROR_FOUND still means the new element is in place; it tells the caller that an earlier
    // registration was overwritten.
    return wasOccupied ? RT_ERROR_FOUND : RT_OK;
}

int CRtEventHandlerRepository::UnBind(int aFd) {
    RT_ASSERTE_RETURN(IsVaildHandle(aFd), RT_ERROR_INVALID_ARG);
    RT_ASSERTE_RETURN(m_pHandlers, RT_ERROR_NOT_INITIALIZED);
    m_pHandlers[aFd].Clear();
    return RT_OK;
}

int CRtEventHandlerRepository::FillFdSets(fd_set& aReadSet, fd_set& aWriteSet,
                                          fd_set& /*aExceptSet*/) const {
    const long kReadBits =
        IRtEventHandler::ACCEPT_MASK | IRtEventHandler::READ_MASK | IRtEventHandler::CONNECT_MASK;
    // A pending connect is watched in both sets, because select() reports its success as writable
    // and its failure as readable and writable.
    const long kWriteBits = IRtEventHandler::WRITE_MASK | IRtEventHandler::CONNECT_MASK;
    int maxFd = -1;
    for (int i = 0; i < m_nCapacity; ++i) {
        const CElement& ele = m_pHandlers[i];
        if (ele.IsCleared()) continue;
        // The handler is called here, so it must be unbound before it is destroyed.
        int fd = ele.m_pEh->GetHandle();
        // A handler that changed its handle since registering must not overrun a set.
        if (fd < 0 || fd >= FD_SETSIZE) {
            RT_ERROR_TRACE(
                "CRtEventHandlerRepository::FillFdSets, handle outside select() range."
                " fd="
                << fd << " slot=" << i << " eh=" << (const void*)ele.m_pEh);
            continue;
        }
        if (fd > maxFd) maxFd = fd;
        // Bits are added but none are cleared, so the caller must zero the sets first.
        if (ele.m_Mask & kReadBits) FD_SET(fd, &aReadSet);
        if (ele.m_Mask & kWriteBits) FD_SET(fd, &aWriteSet);
    }
    return maxFd;
}

int CRtEventHandlerRepository::SetRlimit(int aResource, int aWanted, int& aActual) {
    rlimit rl;
    if (::getrlimit(aResource, &rl) == -1 || rl.rlim_cur == RLIM_INFINITY) {
        RT_ERROR_TRACE("CRtEventHandlerRepository::SetRlimit, getrlimit() failed! err=" << errno);
        return RT_ERROR_UNEXPECTED;
    }
    aActual = aWanted;
    if (rl.rlim_cur >= static_cast<rlim_t>(aWanted)) {
        // A limit already high enough is kept and reported in full, cut to what an int can hold.
        aActual = rl.rlim_cur > INT_MAX ? INT_MAX : static_cast<int>(rl.rlim_cur);
        return RT_OK;
    }
    rlimit wanted;
    // Raising the hard limit needs privilege: with both limits at 1024, asking for 8192 as an
    // ordinary user ends in EPERM.
    wanted.rlim_cur = wanted.rlim_max = static_cast<rlim_t>(aWanted);
    if (::setrlimit(aResource, &wanted) == 0) return RT_OK;
    if (errno == EPERM) {
        RT_WARNING_TRACE(
            "CRtEventHandlerRepository::SetRlimit, setrlimit() failed. you should use "
            "superuser to setrlimit(RLIMIT_NOFILE)!");
        // Lack of privilege is not fatal; the table is then sized by the old limit, which is below
        // aWanted and so fits an int.
        aActual = static_cast<int>(rl.rlim_cur);
        return RT_OK;
    }
    RT_WARNING_TRACE("CRtEventHandlerRepository::SetRlimit, setrlimit() failed! err=" << errno);
    return RT_ERROR_UNEXPECTED;
}

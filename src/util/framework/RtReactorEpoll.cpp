#include "util/framework/RtReactorEpoll.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>

#include "util/h/RtDebug.h"

namespace {
const IRtEventHandler::MASK kReadPass =
    IRtEventHandler::ACCEPT_MASK | IRtEventHandler::CONNECT_MASK | IRtEventHandler::READ_MASK;
const IRtEventHandler::MASK kWritePass =
    IRtEventHandler::CONNECT_MASK | IRtEventHandler::WRITE_MASK;
// A socket in error or hung up reads as readable and writable to select(): the same here.
const uint32_t kReadable = EPOLLIN | EPOLLERR | EPOLLHUP;
const uint32_t kWritable = EPOLLOUT | EPOLLERR | EPOLLHUP;
const size_t kMaxReadyPerWait = 4096;

uint32_t EventsOf(IRtEventHandler::MASK aMask) {
    uint32_t events = 0;
    if (aMask & kReadPass) events |= EPOLLIN;
    if (aMask & kWritePass) events |= EPOLLOUT;
    return events;
}
}  // namespace

CRtReactorEpoll::~CRtReactorEpoll() {
    m_NotifyPipe.Close();
    CloseEpoll();
}

int CRtReactorEpoll::GetWaitLimit() const { return INT_MAX; }

void CRtReactorEpoll::CloseEpoll() {
    if (m_nEpoll != -1) ::close(m_nEpoll);
    m_nEpoll = -1;
}

int CRtReactorEpoll::Open() {
    m_nEpoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (m_nEpoll == -1) {
        RT_ERROR_TRACE_THIS("CRtReactorEpoll::Open, epoll_create1() failed! err=" << errno);
        return RT_ERROR_FAILURE;
    }
    int rv = CRtReactorBase::Open();
    if (rv == RT_OK) rv = m_NotifyPipe.Open(this);
    if (rv != RT_OK) {
        Close();
        RT_ERROR_TRACE_THIS("CRtReactorEpoll::Open, failed! rv=" << rv);
        return rv;
    }
    m_Ready.resize(kMaxReadyPerWait);
    m_bStopRequested = false;
    SetStartFlag();
    RT_INFO_TRACE_THIS("CRtReactorEpoll::Open()");
    // Events posted before the pipe existed could not wake anyone.
    if (GetPendingEventsCount() > 0) WakeForPostedEvents();
    return RT_OK;
}

int CRtReactorEpoll::NotifyHandler(IRtEventHandler* aEh, IRtEventHandler::MASK aMask) {
    return m_NotifyPipe.Notify(aEh, aMask);
}

int CRtReactorEpoll::RunEventLoop() {
    RT_INFO_TRACE_THIS("CRtReactorEpoll::RunEventLoop");
    while (!IsFlagStopped() && !m_bStopRequested) {
        CRtTimeValue wait = CRtTimeValue::s_tvMax;
        if (m_pTimerQueue) m_pTimerQueue->CheckExpire(&wait);

        timespec ts;
        timespec* timeout = nullptr;
        if (!(wait == CRtTimeValue::s_tvMax)) {
            if (wait < CRtTimeValue::s_tvZero) wait = CRtTimeValue::s_tvZero;
            ts.tv_sec = static_cast<time_t>(wait.GetSec());
            ts.tv_nsec = static_cast<long>(wait.GetUsec()) * 1000;
            timeout = &ts;
        }
        int n = m_Wait.Wait(m_nEpoll, m_Ready.data(), static_cast<int>(m_Ready.size()), timeout);
        if (n == 0 || (n == -1 && errno == EINTR)) continue;
        if (n == -1) {
            RT_ERROR_TRACE_THIS("CRtReactorEpoll::RunEventLoop, the wait failed! err=" << errno);
            return RT_ERROR_FAILURE;
        }
        std::sort(m_Ready.begin(), m_Ready.begin() + n,
                  [](const epoll_event& a, const epoll_event& b) { return a.data.fd < b.data.fd; });
        m_nReady = static_cast<size_t>(n);
        ProcessReady(kReadable, kReadPass);
        ProcessReady(kWritable, kWritePass);
    }
    SetStopFlag();
    return RT_OK;
}

void CRtReactorEpoll::ProcessReady(uint32_t aEvents, IRtEventHandler::MASK aMask) {
    // Handles removed by an earlier callback of this pass are skipped, as select's are.
    for (size_t i = 0; i < m_nReady; ++i) {
        const int fd = m_Ready[i].data.fd;
        if (!(m_Ready[i].events & aEvents) || !m_EhRepository.IsVaildHandle(fd)) continue;
        if (m_EhRepository.GetElement()[fd].IsCleared()) continue;
        ProcessHandleEvent(fd, aMask, 0, false);
    }
}

int CRtReactorEpoll::StopEventLoop() {
    // A loop already told to stop needs no second wake-up (it may be closed by now).
    if (m_bStopRequested.exchange(true)) return RT_OK;
    m_NotifyPipe.Notify(&m_NotifyPipe, IRtEventHandler::NULL_MASK);
    return RT_OK;
}

int CRtReactorEpoll::Close() {
    m_NotifyPipe.Close();
    int rv = CRtReactorBase::Close();
    CloseEpoll();
    return rv;
}

void CRtReactorEpoll::OnHandleRemoved(int aFd) {
    // A handle closed before it was removed has left the set already.
    if (m_nEpoll != -1) ::epoll_ctl(m_nEpoll, EPOLL_CTL_DEL, aFd, nullptr);
}

int CRtReactorEpoll::OnHandleRegister(int aFd, IRtEventHandler::MASK aMask,
                                      IRtEventHandler* /*aEh*/) {
    epoll_event event = {};
    event.events = EventsOf(aMask);
    event.data.fd = aFd;
    if (::epoll_ctl(m_nEpoll, EPOLL_CTL_ADD, aFd, &event) == 0) return RT_OK;
    // The handle number came back for a new socket while the old registration was kept.
    if (errno == EEXIST && ::epoll_ctl(m_nEpoll, EPOLL_CTL_MOD, aFd, &event) == 0) return RT_OK;
    RT_ERROR_TRACE_THIS("CRtReactorEpoll::OnHandleRegister, epoll_ctl() failed! fd="
                        << aFd << " mask=" << aMask << " err=" << errno);
    return RT_ERROR_FAILURE;
}

int CRtReactorEpoll::OnHandleModify(int aFd, IRtEventHandler::MASK aMask) {
    epoll_event event = {};
    event.events = EventsOf(aMask);
    event.data.fd = aFd;
    if (::epoll_ctl(m_nEpoll, EPOLL_CTL_MOD, aFd, &event) == 0) return RT_OK;
    // A socket closed without being removed left the set: its number now names a new one.
    if (errno == ENOENT) return OnHandleRegister(aFd, aMask, nullptr);
    RT_ERROR_TRACE_THIS("CRtReactorEpoll::OnHandleModify, epoll_ctl() failed! fd="
                        << aFd << " mask=" << aMask << " err=" << errno);
    return RT_ERROR_FAILURE;
}

/*
 * Keeps the handlers, posted events and timers of a reactor and dispatches to them. The handle
 * table maps a handle to its handler and mask, and the OnHandle hooks keep the concrete reactor's
 * wait set in step with it. Ready handles come in through ProcessHandleEvent, as does handle -1,
 * which runs events from the queue after a NotifyHandler wake-up. Open must come before timers are
 * scheduled, on the thread that will run the loop; Close shuts down the timers, the table and the
 * queue in that order.
 */
#include "util/framework/RtReactorBase.h"

#include <list>

#include "util/h/RtDebug.h"

namespace {
const unsigned kMaxEventsPerRecord = 5;
const long kEventBits = IRtEventHandler::ALL_EVENTS_MASK;
// Deferred deletes that defer further deletes: a transport proxy's end releases its transport,
// whose own end is deferred again. A few rounds cover every such chain.
const int kCloseExpiryRounds = 16;
}  // namespace

CRtReactorBase::~CRtReactorBase() { delete m_pTimerQueue; }

// Wakes the loop only when the queue was empty: otherwise an earlier wake-up is still due, or
// ProcessHandleEvent writes another for what it leaves behind. Three quick posts to an empty queue
// thus need one record.
int CRtReactorBase::PostEvent(IRtEvent* aEvent, EPriority aPri) {
    unsigned oldSize = 0;
    int rv = PostEventWithOldSize(aEvent, aPri, &oldSize);
    if (rv != RT_OK) return rv;
    // The exchange lets just one of several posting threads take over a wake-up that failed
    // earlier.
    bool wakePending = m_bWakePending.exchange(false);
    if (oldSize == 0 || wakePending) WakeForPostedEvents();
    return RT_OK;
}

int CRtReactorBase::SendEvent(IRtEvent* aEvent) {
    return CRtEventQueueUsingMutex::SendEvent(aEvent);
}

unsigned CRtReactorBase::GetPendingEventsCount() {
    return CRtEventQueueUsingMutex::GetPendingEventsCount();
}

void CRtReactorBase::WakeForPostedEvents() {
    int rv = NotifyHandler(nullptr, IRtEventHandler::POSTED_EVENTS_MASK);
    if (rv != RT_OK) {
        // The event is already queued, so the next post must wake the loop even though it finds
        // the queue not empty.
        m_bWakePending = true;
        RT_WARNING_TRACE_THIS("CRtReactorBase::PostEvent, wake-up failed, kept pending. rv=" << rv);
    }
}

int CRtReactorBase::Open() {
    // The queue and the stop flag are tied to the calling thread here.
    CRtEventQueueUsingMutex::Reset2CurrentThreadId();
    CRtStopFlag::m_Est.Reset2CurrentThreadId();
    if (!m_pTimerQueue) {
        m_pTimerQueue = new (std::nothrow) CRtTimerQueueOrderedList(nullptr);
        if (!m_pTimerQueue) return RT_ERROR_OUT_OF_MEMORY;
    }
    return m_EhRepository.Open(GetWaitLimit());
}

// The new mask replaces the old one and is not added to it: a handle registered for READ and then
// for WRITE waits only for WRITE. The wait set is changed before the table, so a refusal by the
// concrete reactor leaves the table as it was.
int CRtReactorBase::RegisterHandler(IRtEventHandler* aEh, IRtEventHandler::MASK aMask) {
    RT_ASSERTE_RETURN(aEh, RT_ERROR_INVALID_ARG);
    IRtEventHandler::MASK mask = aMask & kEventBits;
    if (mask == IRtEventHandler::NULL_MASK) {
        RT_WARNING_TRACE("CRtReactorBase::RegisterHandler, NULL_MASK. aMask=" << aMask);
        return RT_ERROR_INVALID_ARG;
    }
    int fd = aEh->GetHandle();
    // The table holds only what select() can watch; a larger handle must be refused, not lost.
    if (!m_EhRepository.IsVaildHandle(fd)) {
        RT_WARNING_TRACE_THIS("CRtReactorBase::RegisterHandler, handle out of range. fd="
                              << fd << " capacity=" << m_EhRepository.GetCapacity());
        return RT_ERROR_INVALID_ARG;
    }
    CRtEventHandlerRepository::CElement ele;
    int rv = m_EhRepository.Find(fd, ele);
    if (rv == RT_OK && ele.m_pEh == aEh && ele.m_Mask == mask) return RT_OK;
    if (rv == RT_ERROR_NOT_FOUND) {
        rv = OnHandleRegister(fd, mask, aEh);
        if (rv != RT_OK) return rv;
    } else if (rv != RT_OK) {
        return rv;
    } else {
        // The handle is known, with another mask or another handler; the latter happens when a
        // closed handle's number is reused.
        rv = OnHandleModify(fd, mask);
        if (rv != RT_OK) return rv;
    }
    return m_EhRepository.Bind(fd, CRtEventHandlerRepository::CElement(aEh, mask));
}

int CRtReactorBase::RemoveHandler(IRtEventHandler* aEh, IRtEventHandler::MASK aMask) {
    RT_ASSERTE_RETURN(aEh, RT_ERROR_INVALID_ARG);
    IRtEventHandler::MASK mask = aMask & kEventBits;
    if (mask == IRtEventHandler::NULL_MASK) {
        RT_WARNING_TRACE("CRtReactorBase::RemoveHandler, NULL_MASK. aMask=" << aMask);
        return RT_ERROR_INVALID_ARG;
    }
    int fd = aEh->GetHandle();
    CRtEventHandlerRepository::CElement ele;
    int rv = m_EhRepository.Find(fd, ele);
    if (rv != RT_OK) return rv;
    return RemoveHandleWithoutFinding_i(fd, ele, mask);
}

// Takes aMask's bits away and unregisters the handle once none are left. From READ and WRITE,
// removing WRITE leaves READ waiting; removing READ as well ends the registration. aEle must be a
// copy and not a reference into the table, since it is still read after UnBind.
int CRtReactorBase::RemoveHandleWithoutFinding_i(int aFd,
                                                 const CRtEventHandlerRepository::CElement& aEle,
                                                 IRtEventHandler::MASK aMask) {
    IRtEventHandler::MASK newMask = aEle.m_Mask & ~(aMask & kEventBits);
    if (newMask == aEle.m_Mask) {
        RT_WARNING_TRACE(
            "CRtReactorBase::RemoveHandleWithoutFinding_i, mask is equal. aMask=" << aMask);
        return RT_OK;
    }
    if (newMask != IRtEventHandler::NULL_MASK) {
        OnHandleModify(aFd, newMask);
        return m_EhRepository.Bind(aFd, CRtEventHandlerRepository::CElement(aEle.m_pEh, newMask));
    }
    int rv = m_EhRepository.UnBind(aFd);
    if (rv != RT_OK) {
        RT_WARNING_TRACE("CRtReactorBase::RemoveHandleWithoutFinding_i, UnBind() failed! aFd="
                         << aFd << " aMask=" << aMask << " rv=" << rv);
    }
    OnHandleRemoved(aFd);
    // Called last, when the table and the wait set no longer know the handle, so nothing here
    // touches the handler after its OnClose.
    if (aMask & IRtEventHandler::ONCLOSE_MASK) aEle.m_pEh->OnClose(aFd, aEle.m_Mask);
    return RT_OK;
}

// Failures from a callback end in removal of the handler. RT_ERROR_FAILURE tells the caller that
// dispatch on this handle is over, while a -2 from the callback keeps it registered. aNotified
// only silences the warning about a mask that does not match.
int CRtReactorBase::ProcessHandleEvent(int aFd, IRtEventHandler::MASK aMask, int aReason,
                                       bool aNotified) {
    const IRtEventHandler::MASK kRemoveAll = kEventBits | IRtEventHandler::ONCLOSE_MASK;
    if (aFd == -1) {
        std::list<IRtEvent*> events;
        unsigned remaining = 0;
        // The limit gives handles and timers a turn between batches: 12 queued events run as 5, 5
        // and 2.
        if (PopPendingEventsWithoutWait(events, kMaxEventsPerRecord, &remaining) == RT_OK) {
            ProcessEvents(events);
        }
        // Needed because PostEvent writes no wake-up for a queue that is not empty; the leftovers
        // would otherwise wait for some other wake-up.
        if (remaining > 0) WakeForPostedEvents();
        return RT_OK;
    }

    CRtEventHandlerRepository::CElement ele;
    int rv = m_EhRepository.Find(aFd, ele);
    if (rv != RT_OK) {
        RT_WARNING_TRACE("CRtReactorBase::ProcessHandleEvent, handle not registed. aFd="
                         << aFd << " aMask=" << aMask << " aReason=" << aReason << " rv=" << rv);
        return rv;
    }
    if (aMask & IRtEventHandler::REMOVE_MASK) {
        RemoveHandleWithoutFinding_i(aFd, ele, kRemoveAll);
        return RT_ERROR_FAILURE;
    }
    IRtEventHandler::MASK matched = ele.m_Mask & aMask;
    if (matched == IRtEventHandler::NULL_MASK) {
        if (!aNotified) {
            RT_WARNING_TRACE("CRtReactorBase::ProcessHandleEvent, mask not registed. aFd="
                             << aFd << " aMask=" << aMask << " m_Mask=" << ele.m_Mask
                             << " aReason=" << aReason);
        }
        return RT_OK;
    }

    int result = 0;
    if (matched & (IRtEventHandler::ACCEPT_MASK | IRtEventHandler::READ_MASK)) {
        result = ele.m_pEh->OnInput(aFd);
    }
    // A -2 from OnInput does not hold back the output side, but another nonzero result does. A
    // handler that destroys itself in OnInput must therefore not return 0 or -2, as OnOutput may
    // be called on it next.
    if ((result == 0 || result == -2) &&
        (matched & (IRtEventHandler::CONNECT_MASK | IRtEventHandler::WRITE_MASK))) {
        result = ele.m_pEh->OnOutput(aFd);
    }
    if (result == 0) return RT_OK;
    if (result == -2) return RT_ERROR_WOULD_BLOCK_IN_PROGRESS;

    // Only a handler still registered under the handle is removed: one that removed itself in
    // its callback may be gone already.
    CRtEventHandlerRepository::CElement now;
    if (m_EhRepository.Find(aFd, now) == RT_OK && now.m_pEh == ele.m_pEh) {
        RemoveHandleWithoutFinding_i(aFd, now, kRemoveAll);
    }
    return RT_ERROR_FAILURE;
}

int CRtReactorBase::Close() {
    RT_INFO_TRACE_THIS("CRtReactorBase::Close m_pTimerQueue=" << (const void*)m_pTimerQueue);
    // Deletes deferred by the last iteration are due now: run them instead of leaking them. A
    // delete deferred while they run is due only after the check began, so check again until
    // a round fires nothing.
    for (int round = 0; m_pTimerQueue && round < kCloseExpiryRounds; ++round) {
        if (m_pTimerQueue->CheckExpire(nullptr) == 0) break;
    }
    delete m_pTimerQueue;
    // Cleared so that a timer call made during the rest of the shutdown gets
    // RT_ERROR_NOT_INITIALIZED instead of reaching the deleted queue.
    m_pTimerQueue = nullptr;
    m_EhRepository.Close();
    RT_INFO_TRACE_THIS("CRtReactorBase::Close after m_EhRepository.Close");
    // Nobody runs this queue any more: later posts are refused (and their events destroyed at
    // once) instead of waiting forever, which would leave a sender blocked.
    CRtEventQueueUsingMutex::Stop();
    // Must follow Stop: an event posted between the two would otherwise stay in the queue after
    // this pass.
    DestoryPendingEvents();
    RT_INFO_TRACE_THIS("CRtReactorBase::Close after DestoryPendingEvents");
    return RT_OK;
}

int CRtReactorBase::ScheduleTimer(IRtTimerHandler* aTh, void* aArg, const CRtTimeValue& aInterval,
                                  unsigned aCount) {
    // The queue exists only between Open and Close.
    if (!m_pTimerQueue) {
        RT_WARNING_TRACE("CRtReactorBase::ScheduleTimer, m_pTimerQueue not inited or closed.");
        return RT_ERROR_NOT_INITIALIZED;
    }
    return m_pTimerQueue->ScheduleTimer(aTh, aArg, aInterval, aCount);
}

int CRtReactorBase::CancelTimer(IRtTimerHandler* aTh) {
    if (!m_pTimerQueue) {
        RT_WARNING_TRACE("CRtReactorBase::CancelTimer, m_pTimerQueue not inited or closed.");
        return RT_ERROR_NOT_INITIALIZED;
    }
    return m_pTimerQueue->CancelTimer(aTh);
}

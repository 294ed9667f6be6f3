#ifndef RT_REACTOR_BASE_H
#define RT_REACTOR_BASE_H

#include <atomic>

#include "util/framework/RtEventHandlerRepository.h"
#include "util/framework/RtTimerQueueOrderedList.h"
#include "util/h/RtEventQueueUsingMutex.h"
#include "util/h/RtReactor.h"
#include "util/h/RtUtilClasses.h"

// What a reactor keeps whatever it waits with: the handle table, the event queue and the
// timer queue, registration and dispatch. Lives on the thread that opened it (the network
// thread); the handle table and the timer queue take no lock. Posting may come from any
// thread and wakes the loop through the concrete reactor's NotifyHandler.
class CRtReactorBase : public IRtReactor, public CRtStopFlag, public CRtEventQueueUsingMutex {
public:
    CRtReactorBase() = default;
    ~CRtReactorBase() override;

    // Returns 0 once the event is queued, also when the wake-up could not be written: that is
    // logged and the next post writes it again, so a queued event is never reported refused.
    int PostEvent(IRtEvent* aEvent, EPriority aPri = EPRIORITY_NORMAL) override;
    // Both bases declare the queue's operations; these are the mutex-guarded queue's.
    int SendEvent(IRtEvent* aEvent) override;
    unsigned GetPendingEventsCount() override;

    int Open() override;
    int RegisterHandler(IRtEventHandler* aEh, IRtEventHandler::MASK aMask) override;
    int RemoveHandler(IRtEventHandler* aEh, IRtEventHandler::MASK aMask) override;
    int Close() override;
    int GetHandleCapacity() const override { return m_EhRepository.GetCapacity(); }

    int ScheduleTimer(IRtTimerHandler* aTh, void* aArg, const CRtTimeValue& aInterval,
                      unsigned aCount) override;
    int CancelTimer(IRtTimerHandler* aTh) override;

    virtual void OnHandleRemoved(int aFd) = 0;
    virtual int OnHandleRegister(int aFd, IRtEventHandler::MASK aMask, IRtEventHandler* aEh) = 0;
    // A registered handle now waits for aMask, or belongs to another handler.
    virtual int OnHandleModify(int /*aFd*/, IRtEventHandler::MASK /*aMask*/) { return RT_OK; }
    // The most handles the way it waits can watch; the table is no larger.
    virtual int GetWaitLimit() const = 0;

    // Handle -1 runs up to 5 posted events; otherwise dispatches aMask to the handle's handler.
    int ProcessHandleEvent(int aFd, IRtEventHandler::MASK aMask, int aReason, bool aNotified);

protected:
    // Writes the posted-events record; a failure leaves the wake pending for the next post.
    void WakeForPostedEvents();

    CRtTimerQueueOrderedList* m_pTimerQueue = nullptr;
    CRtEventHandlerRepository m_EhRepository;

private:
    int RemoveHandleWithoutFinding_i(int aFd, const CRtEventHandlerRepository::CElement& aEle,
                                     IRtEventHandler::MASK aMask);

    std::atomic<bool> m_bWakePending{false};
};

#endif

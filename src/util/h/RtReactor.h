#ifndef RT_REACTOR_H
#define RT_REACTOR_H

#include "util/h/RtEventHandler.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtTimerQueueBase.h"

// The event demultiplexer of the network thread, which is at the same time that thread's event
// queue and timer queue. Open, registrations, timers, RunEventLoop and Close belong to the
// thread that opened it; PostEvent, SendEvent, NotifyHandler and StopEventLoop may come from
// any thread.
class IRtReactor : public IRtEventQueue, public IRtTimerQueue {
public:
    virtual ~IRtReactor() = default;

    virtual int Open() = 0;
    // Watch the handle aEh reports for the events of aMask; replaces an earlier registration.
    virtual int RegisterHandler(IRtEventHandler* aEh, IRtEventHandler::MASK aMask) = 0;
    virtual int RemoveHandler(IRtEventHandler* aEh, IRtEventHandler::MASK aMask) = 0;
    // Has the reactor's thread dispatch aMask to aEh's handle (-1 for a null aEh).
    virtual int NotifyHandler(IRtEventHandler* aEh, IRtEventHandler::MASK aMask) = 0;
    virtual int RunEventLoop() = 0;
    virtual int StopEventLoop() = 0;
    virtual int Close() = 0;
    // The handles it can watch at most: every handle it watches is below this number.
    virtual int GetHandleCapacity() const = 0;
};

#endif

#ifndef RT_USER_THREAD_GATE_H
#define RT_USER_THREAD_GATE_H

#include <functional>

#include "util/h/RtDefines.h"
#include "util/h/RtMutex.h"

class CRtThread;
class IRtEvent;

// The way from the network thread back to a thread proxy's user thread. The user thread opens
// it for each attempt and closes it when it cancels, stops or lets the proxy go; the network
// thread makes and posts its events through it, both under one lock. So once Close() has
// returned nothing more reaches the user thread, which may then end, and nothing made for an
// earlier attempt reaches a later one.
//
// Shared by the proxy and each caller on the network thread: an event that the user queue
// refuses is destroyed at once and may release the proxy, and the gate must outlive that.
class CRtUserThreadGate {
public:
    explicit CRtUserThreadGate(CRtThread* aUserThread);

    // User thread: opens for a new attempt and returns its number (never 0).
    unsigned Open();
    void Close();
    // The proxy's last release, on any thread: closes for good and answers whether the caller
    // is the one to end the proxy, that is the count is still 0 (an event made meanwhile took a
    // reference again) and no earlier release has ended it.
    bool CloseForGood(const std::function<bool()>& aUnreferenced);

    // Network thread: while open for aAttempt, makes the event (which may take references)
    // and posts it to the user thread; a null event is nothing to tell. RT_ERROR_NOT_INITIALIZED
    // when closed or open for another attempt: nothing was made then.
    RtResult Post(unsigned aAttempt, const std::function<IRtEvent*()>& aMake);

private:
    CRtMutexThreadRecursive m_Mutex;
    CRtThread* const m_pUserThread;
    unsigned m_nOpen RT_GUARDED_BY(m_Mutex);  // the attempt open, 0 when closed
    unsigned m_nLast RT_GUARDED_BY(m_Mutex);
    bool m_bEnded RT_GUARDED_BY(m_Mutex);
};

#endif

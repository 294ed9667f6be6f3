#ifndef RT_EVENT_SYNC_H
#define RT_EVENT_SYNC_H

#include "util/h/RtConditionVariable.h"
#include "util/h/RtThreadInterface.h"

class CRtEventQueueBase;

// Carries a sent event to the owner thread and its result back to the blocked sender. The
// owner thread runs and releases it; the sender then reads the result and posts the carrier
// once more, so that its deletion happens on the owner thread after the sender is done with it.
class CRtEventSync : public IRtEvent {
public:
    CRtEventSync(IRtEvent* aEvent, CRtEventQueueBase* aQueue);
    ~CRtEventSync() override;

    RtResult OnEventFire() override;
    void OnDestorySelf() override;

    // Called by the sender after the carrier was posted; blocks without time limit.
    RtResult WaitResultAndDeleteThis();

private:
    IRtEvent* m_pEvent;
    RtResult m_Result;
    CRtEventQueueBase* m_pQueue;
    int m_bReleased;
    // Set when the queue ended the carrier without running it (a thread that ended with the
    // send still pending): the sender then deletes it, as that queue may be going away.
    int m_bDestroyedUnrun;
    int m_bFired;
    CRtEventThread m_SendEvent;
};

#endif

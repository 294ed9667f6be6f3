/*
 * Hands events to the event queue of one chosen thread, either without waiting or waiting for the
 * event to run.
 */
#include "conference/ConfApi/ConfThreadSwitch.h"

#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"

bool ConfThreadSwitch::IsOnThread() const {
    return m_pThread && CRtThreadManager::IsEqualCurrentThread(m_pThread->GetThreadId());
}

RtResult ConfThreadSwitch::Post(IRtEvent* aEvent) const {
    IRtEventQueue* queue = m_pThread ? m_pThread->GetEventQueue() : nullptr;
    if (!queue) {
        RT_ERROR_TRACE("ConfThreadSwitch::Post, no thread to run on");
        // The event is destroyed here because the caller gave it up with the call; callers must
        // not touch it after a failure either.
        if (aEvent) aEvent->OnDestorySelf();
        return RT_ERROR_NOT_INITIALIZED;
    }
    return queue->PostEvent(aEvent, IRtEventQueue::EPRIORITY_NORMAL);
}

RtResult ConfThreadSwitch::Send(IRtEvent* aEvent) const {
    IRtEventQueue* queue = m_pThread ? m_pThread->GetEventQueue() : nullptr;
    // As in Post(), a missing thread or queue ends the event here.
    if (!queue) {
        if (aEvent) aEvent->OnDestorySelf();
        return RT_ERROR_NOT_INITIALIZED;
    }
    return queue->SendEvent(aEvent);
}

#ifndef RT_EVENT_DELETE_T_H
#define RT_EVENT_DELETE_T_H

#include "util/h/RtDebug.h"
#include "util/h/RtThreadGround.h"
#include "util/h/RtThreadInterface.h"

// Deletes an object on the thread it belongs to. Launched on that thread's queue, the event
// deletes the object when it fires, or when the queue ends it unrun, so the object dies exactly
// once. From Launch on the event owns itself: a launch that cannot post deletes the object at
// once on the calling thread.
template <class DeleteType>
class CRtEventDeleteT : public IRtEvent {
public:
    explicit CRtEventDeleteT(DeleteType* aObject)
        : m_pObject(aObject), m_bDeleted(0), m_bHaveLaunched(0) {}

    ~CRtEventDeleteT() override { DeleteObject(); }

    RtResult Launch(CRtThread* aThread) {
        RT_ASSERTE_RETURN(!m_bHaveLaunched, RT_ERROR_ALREADY_INITIALIZED);
        m_bHaveLaunched = 1;
        RtResult rv = RT_ERROR_INVALID_ARG;
        if (aThread) {
            IRtEventQueue* queue = RtGetThreadEventQueue(aThread);
            if (!queue) {
                rv = RT_ERROR_NULL_POINTER;
            } else {
                // A refusing queue has already destroyed the event, and the object with it.
                rv = queue->PostEvent(this, IRtEventQueue::EPRIORITY_NORMAL);
                if (RT_FAILED(rv))
                    RT_ERROR_TRACE("CRtEventDeleteT::Launch, PostEvent() failed! rv=" << rv);
                return rv;
            }
        }
        RT_ERROR_TRACE("CRtEventDeleteT::Launch, no queue to post to! rv=" << rv);
        delete this;
        return rv;
    }

    RtResult OnEventFire() override {
        DeleteObject();
        return RT_OK;
    }

private:
    void DeleteObject() {
        if (m_bDeleted) return;
        m_bDeleted = 1;
        delete m_pObject;
    }

    DeleteType* m_pObject;
    int m_bDeleted;
    int m_bHaveLaunched;
};

#endif

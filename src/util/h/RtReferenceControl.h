#ifndef RT_REFERENCE_CONTROL_H
#define RT_REFERENCE_CONTROL_H

#include <cstdint>

#include "util/h/RtAtomicOperationT.h"
#include "util/h/RtDebug.h"
#include "util/h/RtThreadGround.h"
#include "util/h/RtTimerQueueBase.h"

// Reference-counted objects handed out through interfaces.
class IRtReferenceControl {
public:
    virtual uint32_t AddReference() = 0;
    virtual uint32_t ReleaseReference() = 0;
    virtual ~IRtReferenceControl() {}
};

// Intrusive count, born at 0; the release that brings it back to 0 ends the object. Thread-safe
// with CRtMutexThread, confined to one thread with CRtMutexNullSingleThread. A class handed out
// through an interface derives from both this and IRtReferenceControl and forwards to it.
template <class MutexType>
class CRtReferenceControlT {
public:
    CRtReferenceControlT() {}
    // A copy is a new object: it starts without references of its own.
    CRtReferenceControlT(const CRtReferenceControlT&) {}
    CRtReferenceControlT& operator=(const CRtReferenceControlT&) { return *this; }
    // GCC 12 takes the deleting destructor, reached through a secondary base, for a free of an
    // offset pointer; the destructor is virtual, so the full object is what gets freed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
    virtual ~CRtReferenceControlT() {}
#pragma GCC diagnostic pop

    uint32_t AddReference() { return static_cast<uint32_t>(++m_Atomic); }

    uint32_t ReleaseReference() {
        long count = --m_Atomic;
        if (count == 0) OnReferenceDestory();
        return static_cast<uint32_t>(count);
    }

    uint32_t GetReference() const { return static_cast<uint32_t>(m_Atomic.GetValue()); }

protected:
    // Deletes the object; classes override it to defer or redirect the delete.
    virtual void OnReferenceDestory() { delete this; }

private:
    CRtAtomicOperationT<MutexType> m_Atomic;
};

// Deletes its owner through a zero-delay one-shot timer on the thread that launched it, so the
// delete happens after the releasing code has returned to that thread's loop.
template <class OwnerType>
class CRtTimerDeleteT : public IRtTimerHandler {
public:
    explicit CRtTimerDeleteT(OwnerType* aOwner) : m_pOwner(aOwner), m_bHaveLaunched(0) {}

    // Without a timer queue on the calling thread, or when the queue refuses, the owner stays
    // alive and the failure is logged.
    RtResult Launch() {
        RT_ASSERTE_RETURN(!m_bHaveLaunched, RT_ERROR_ALREADY_INITIALIZED);
        m_bHaveLaunched = 1;

        RtResult rv = RT_ERROR_NULL_POINTER;
        IRtTimerQueue* queue = RtGetCurrentThreadTimerQueue();
        if (queue) {
            rv = queue->ScheduleTimer(this, nullptr, CRtTimeValue::s_tvZero, 1);
            if (rv == RT_ERROR_FOUND) rv = RT_OK;
        }
        if (RT_FAILED(rv))
            RT_ERROR_TRACE_THIS("CRtTimerDeleteT::Launch, ScheduleTimer() failde! rv=" << rv);
        return rv;
    }

    // The queue has already dropped this one-shot timer; deleting the owner destroys this too.
    void OnTimeout(const CRtTimeValue&, void*) override { delete m_pOwner; }

private:
    OwnerType* m_pOwner;
    int m_bHaveLaunched;
};

// A single-thread count whose final release defers the delete to the releasing thread's timer
// queue, so that callbacks may drop the last reference of their own object.
template <class MutexType>
class CRtReferenceControlTimerDeleteT : public CRtReferenceControlT<MutexType> {
public:
    CRtReferenceControlTimerDeleteT() : m_TimerDelete(this) {}
    CRtReferenceControlTimerDeleteT(const CRtReferenceControlTimerDeleteT& aOther)
        : CRtReferenceControlT<MutexType>(aOther), m_TimerDelete(this) {}
    CRtReferenceControlTimerDeleteT& operator=(const CRtReferenceControlTimerDeleteT&) {
        return *this;
    }

protected:
    void OnReferenceDestory() override { m_TimerDelete.Launch(); }

private:
    CRtTimerDeleteT<CRtReferenceControlTimerDeleteT> m_TimerDelete;
};

#endif

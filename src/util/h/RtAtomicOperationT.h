#ifndef RT_ATOMIC_OPERATION_T_H
#define RT_ATOMIC_OPERATION_T_H

#include <atomic>

#include "util/h/RtMutex.h"
#include "util/h/RtThreadGround.h"

// A counter changed by one under a lock policy. The generic form holds its policy; objects that
// use the null policy stay on one thread.
template <class MutexType>
class CRtAtomicOperationT {
public:
    CRtAtomicOperationT(long aValue = 0) : m_lValue(aValue) {}

    long operator++() {
        m_Mutex.Lock();
        long value = ++m_lValue;
        m_Mutex.UnLock();
        return value;
    }

    long operator--() {
        m_Mutex.Lock();
        long value = --m_lValue;
        m_Mutex.UnLock();
        return value;
    }

    long GetValue() const { return m_lValue; }

private:
    MutexType m_Mutex;
    long m_lValue;
};

// Thread-safe counts all share the runtime's reference-count mutex, held only for the
// increment or decrement.
template <>
class CRtAtomicOperationT<CRtMutexThread> {
public:
    CRtAtomicOperationT(long aValue = 0)
        : m_pMutex(RtGetReferenceControlMutex()), m_lValue(aValue) {}

    long operator++() {
        CRtMutexGuardT<CRtMutexThread> guard(*m_pMutex);
        return m_lValue.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    long operator--() {
        CRtMutexGuardT<CRtMutexThread> guard(*m_pMutex);
        return m_lValue.fetch_sub(1, std::memory_order_relaxed) - 1;
    }

    // Read without the lock (the value is atomic only so that this read is no data race): a
    // snapshot for logs and checks, not for decisions.
    long GetValue() const { return m_lValue.load(std::memory_order_relaxed); }

private:
    CRtMutexThread* m_pMutex;
    std::atomic<long> m_lValue;
};

#endif

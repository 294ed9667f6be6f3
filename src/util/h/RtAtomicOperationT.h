#ifndef RT_ATOMIC_OPERATION_T_H
#define RT_ATOMIC_OPERATION_T_H

#include <atomic>

#include "util/h/RtMutex.h"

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

// A thread-safe count is the atomic value alone: the increment and decrement are single atomic
// steps, so no lock is needed, and the release that reaches 0 is seen by exactly one thread.
template <>
class CRtAtomicOperationT<CRtMutexThread> {
public:
    CRtAtomicOperationT(long aValue = 0) : m_lValue(aValue) {}

    long operator++() { return m_lValue.fetch_add(1, std::memory_order_relaxed) + 1; }

    // Acquire-release, so that whoever deletes at 0 sees every write made before the other
    // threads' releases.
    long operator--() { return m_lValue.fetch_sub(1, std::memory_order_acq_rel) - 1; }

    // A snapshot for logs and checks, not for decisions.
    long GetValue() const { return m_lValue.load(std::memory_order_relaxed); }

private:
    std::atomic<long> m_lValue;
};

#endif

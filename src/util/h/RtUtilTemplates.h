#ifndef RT_UTIL_TEMPLATES_H
#define RT_UTIL_TEMPLATES_H

#include <atomic>

#include "util/h/RtMutex.h"
#include "util/h/RtThreadGround.h"
#include "util/h/RtUtilClasses.h"

// Shares an intrusively counted object: holds one reference while it points at it.
template <class T>
class CRtAutoPtr {
public:
    CRtAutoPtr(T* aPtr = nullptr) : m_pRawPtr(aPtr) {
        if (m_pRawPtr) m_pRawPtr->AddReference();
    }
    CRtAutoPtr(const CRtAutoPtr& aOther) : CRtAutoPtr(aOther.m_pRawPtr) {}
    ~CRtAutoPtr() {
        if (m_pRawPtr) m_pRawPtr->ReleaseReference();
    }

    // The new object gains its reference before the old one loses its own, so an object that
    // is reachable only through the old one survives the assignment.
    CRtAutoPtr& operator=(T* aPtr) {
        if (aPtr == m_pRawPtr) return *this;
        if (aPtr) aPtr->AddReference();
        if (m_pRawPtr) m_pRawPtr->ReleaseReference();
        m_pRawPtr = aPtr;
        return *this;
    }
    CRtAutoPtr& operator=(const CRtAutoPtr& aOther) { return *this = aOther.m_pRawPtr; }

    T* Get() const { return m_pRawPtr; }
    T* operator->() const { return m_pRawPtr; }
    T* ParaIn() const { return m_pRawPtr; }
    operator void*() const { return m_pRawPtr; }

    // Empties the pointer for a callee to fill; what it stores must already carry the
    // reference that this pointer will release.
    T*& ParaOut() {
        if (m_pRawPtr) {
            m_pRawPtr->ReleaseReference();
            m_pRawPtr = nullptr;
        }
        return m_pRawPtr;
    }

private:
    T* m_pRawPtr;
};

// A process-wide object made on first use and destroyed by the exit clean-up, newest first.
// Once withdrawn, before its destruction, Instance() returns null, so callers that may run late
// at exit check it.
template <class Type>
class CRtSingletonT : public CRtCleanUpBase {
public:
    static Type* Instance() {
        CRtSingletonT* holder = s_pInstance.load(std::memory_order_acquire);
        if (holder) return &holder->m_Instance;
        if (s_bDestroyed.load(std::memory_order_acquire)) return nullptr;

        CRtMutexGuardT<CRtMutexThreadRecursive> guard(*RtGetSingletonMutex());
        holder = s_pInstance.load(std::memory_order_relaxed);
        if (!holder && !s_bDestroyed.load(std::memory_order_relaxed)) {
            holder = new CRtSingletonT;
            s_pInstance.store(holder, std::memory_order_release);
        }
        return holder ? &holder->m_Instance : nullptr;
    }

    void Withdraw() override {
        s_bDestroyed.store(true, std::memory_order_release);
        s_pInstance.store(nullptr, std::memory_order_release);
    }

protected:
    CRtSingletonT() {}
    ~CRtSingletonT() override = default;

private:
    Type m_Instance;

    static std::atomic<CRtSingletonT*> s_pInstance;
    static std::atomic<bool> s_bDestroyed;
};

template <class Type>
std::atomic<CRtSingletonT<Type>*> CRtSingletonT<Type>::s_pInstance{nullptr};
template <class Type>
std::atomic<bool> CRtSingletonT<Type>::s_bDestroyed{false};

#endif

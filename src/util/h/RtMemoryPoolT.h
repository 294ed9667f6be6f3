#ifndef RT_MEMORY_POOL_T_H
#define RT_MEMORY_POOL_T_H

#include <vector>

#include "util/h/RtDebug.h"
#include "util/h/RtString.h"

// Recycles records of one type instead of allocating one per use. The free list is last in,
// first out, so the record freed most recently, still warm in the cache, is handed out first.
// Type provides a default constructor and Release(), which readies a record for reuse.
//
// Takes no lock: a pool belongs to one thread.
template <class Type>
class CRtMemoryPoolT {
public:
    explicit CRtMemoryPoolT(const char* aDescription)
        : m_strDescription(aDescription), m_nOutstanding(0) {}

    ~CRtMemoryPoolT() {
        RT_INFO_TRACE_THIS("~CRtMemoryPoolT, size=" << static_cast<unsigned>(m_FreeList.size())
                                                    << " desc=" << m_strDescription
                                                    << " leak=" << m_nOutstanding);
        ClearPool(0);
    }

    Type* New() {
        ++m_nOutstanding;
        if (m_FreeList.empty()) return new Type;
        Type* record = m_FreeList.back();
        m_FreeList.pop_back();
        return record;
    }

    void Delete(Type* aRecord) {
        if (!aRecord) return;
        --m_nOutstanding;
        aRecord->Release();
        m_FreeList.push_back(aRecord);
    }

    void Preallocate(unsigned aCount) {
        m_FreeList.reserve(m_FreeList.size() + aCount);
        for (unsigned i = 0; i < aCount; ++i) m_FreeList.push_back(new Type);
    }

    // Destroys free records, the most recently freed first, until at most aKeep remain.
    void ClearPool(unsigned aKeep) {
        while (m_FreeList.size() > aKeep) {
            delete m_FreeList.back();
            m_FreeList.pop_back();
        }
    }

    unsigned GetFreeCount() const { return static_cast<unsigned>(m_FreeList.size()); }
    // Records handed out and not yet returned.
    int GetOutstandingCount() const { return m_nOutstanding; }

private:
    std::vector<Type*> m_FreeList;
    CRtString m_strDescription;
    int m_nOutstanding;

    CRtMemoryPoolT(const CRtMemoryPoolT&) = delete;
    CRtMemoryPoolT& operator=(const CRtMemoryPoolT&) = delete;
};

#endif

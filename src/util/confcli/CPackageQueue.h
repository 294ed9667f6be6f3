#ifndef C_PACKAGE_QUEUE_H
#define C_PACKAGE_QUEUE_H

#include <list>

#include "util/h/RtMessageBlock.h"

// Blocks waiting to be sent, in arrival order; the queue owns what it holds. Unbounded, and
// not locked: a connection's queues are touched by its one thread.
class CPackageQueue {
public:
    CPackageQueue() {}
    ~CPackageQueue() { Destory(); }

    void Add(CRtMessageBlock* aBlock, int aToFront) {
        if (aToFront)
            m_blocks.push_front(aBlock);
        else
            m_blocks.push_back(aBlock);
    }
    // Null when empty; with aRemove the block becomes the caller's.
    CRtMessageBlock* GetFirst(int aRemove) {
        if (m_blocks.empty()) return nullptr;
        CRtMessageBlock* block = m_blocks.front();
        if (aRemove) m_blocks.pop_front();
        return block;
    }
    void Destory() {
        for (CRtMessageBlock* block : m_blocks) block->DestroyChained();
        m_blocks.clear();
    }
    int IsEmpty() const { return m_blocks.empty() ? 1 : 0; }
    size_t Size() const { return m_blocks.size(); }

private:
    std::list<CRtMessageBlock*> m_blocks;

    CPackageQueue(const CPackageQueue&) = delete;
    CPackageQueue& operator=(const CPackageQueue&) = delete;
};

#endif

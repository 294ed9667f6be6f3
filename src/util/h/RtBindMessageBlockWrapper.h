#ifndef RT_BIND_MESSAGE_BLOCK_WRAPPER_H
#define RT_BIND_MESSAGE_BLOCK_WRAPPER_H

#include "util/h/RtMessageBlock.h"

// The stored form of a message-block argument of a bound call: an independent duplicate, so
// that the caller keeps its own block and the event's copy dies with the event.
class CRtBindMessageBlockWrapper {
public:
    CRtBindMessageBlockWrapper(CRtMessageBlock* aBlock)
        : m_pBlock(aBlock ? aBlock->DuplicateChained() : nullptr) {}
    CRtBindMessageBlockWrapper(const CRtBindMessageBlockWrapper& aOther)
        : CRtBindMessageBlockWrapper(aOther.m_pBlock) {}
    CRtBindMessageBlockWrapper& operator=(const CRtBindMessageBlockWrapper&) = delete;
    ~CRtBindMessageBlockWrapper() {
        if (m_pBlock) m_pBlock->DestroyChained();
    }

    operator CRtMessageBlock*() const { return m_pBlock; }

private:
    CRtMessageBlock* m_pBlock;
};

#endif

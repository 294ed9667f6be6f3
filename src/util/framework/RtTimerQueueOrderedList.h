#ifndef RT_TIMER_QUEUE_ORDERED_LIST_H
#define RT_TIMER_QUEUE_ORDERED_LIST_H

#include <stddef.h>
#include <stdint.h>

#include <unordered_map>
#include <vector>

#include "util/h/RtTimerQueueBase.h"

// The timer queue of every thread. Nodes come out by expiry time, and among equal times the
// node put last comes out first. They are kept in a four-way heap of small entries with an
// index from handler to node, so that scheduling and cancelling cost O(log n) and finding the
// earliest O(1), with few cache misses even for very many timers.
// Lives on its owner thread, like every timer queue.
class CRtTimerQueueOrderedList : public CRtTimerQueueBase {
public:
    explicit CRtTimerQueueOrderedList(IRtObserver* aObserver = nullptr);

protected:
    int PushNode_l(const CNode& aNode) override;
    int EraseNode_l(IRtTimerHandler* aEh) override;
    int RePushNode_l(const CNode& aNode) override;
    int PopFirstNode_l(CNode& aNode) override;
    int GetEarliestTime_l(CRtTimeValue& aEarliest) const override;

private:
    struct CEntry {
        CRtTimeValue m_tvExpired;
        uint64_t m_nPushed;  // a later push sorts first among equal times
        unsigned m_nSlot;
    };
    struct CSlot {
        CNode m_Node;
        size_t m_nHeapPos;
    };

    static bool Before(const CEntry& aLeft, const CEntry& aRight);
    void Insert(const CNode& aNode);
    void RemoveSlot(unsigned aSlot);
    void Place(size_t aPos, const CEntry& aEntry);
    void SiftUp(size_t aPos);
    void SiftDown(size_t aPos);

    std::vector<CEntry> m_Heap;
    std::vector<CSlot> m_Slots;
    std::vector<unsigned> m_FreeSlots;
    std::unordered_map<IRtTimerHandler*, unsigned> m_Index;
    uint64_t m_nPushes;
};

#endif

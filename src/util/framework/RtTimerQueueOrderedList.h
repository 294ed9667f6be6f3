#ifndef RT_TIMER_QUEUE_ORDERED_LIST_H
#define RT_TIMER_QUEUE_ORDERED_LIST_H

#include <map>
#include <unordered_map>

#include "RtTimerQueueBase.h"

// The timer queue of every thread: nodes ordered by expiry time, with an index from handler
// to node, so that scheduling and cancelling cost O(log n) and taking the earliest O(1).
// Among equal expiry times the node put last is placed first, and so fires first.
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
    typedef std::multimap<CRtTimeValue, CNode> NodesType;

    void Insert(const CNode& aNode);

    NodesType m_Nodes;
    std::unordered_map<IRtTimerHandler*, NodesType::iterator> m_Index;
};

#endif

#include "RtTimerQueueOrderedList.h"

#include "RtDebug.h"

CRtTimerQueueOrderedList::CRtTimerQueueOrderedList(IRtObserver* aObserver)
    : CRtTimerQueueBase(aObserver) {}

int CRtTimerQueueOrderedList::PushNode_l(const CNode& aNode) {
    int replaced = EraseNode_l(aNode.m_pEh) == 0 ? 1 : 0;
    Insert(aNode);
    return replaced;
}

int CRtTimerQueueOrderedList::EraseNode_l(IRtTimerHandler* aEh) {
    auto found = m_Index.find(aEh);
    if (found == m_Index.end()) return 1;
    m_Nodes.erase(found->second);
    m_Index.erase(found);
    return 0;
}

int CRtTimerQueueOrderedList::RePushNode_l(const CNode& aNode) {
    Insert(aNode);
    return 0;
}

int CRtTimerQueueOrderedList::PopFirstNode_l(CNode& aNode) {
    RT_ASSERTE_RETURN(!m_Nodes.empty(), -1);
    auto first = m_Nodes.begin();
    aNode = first->second;
    m_Index.erase(aNode.m_pEh);
    m_Nodes.erase(first);
    return 0;
}

int CRtTimerQueueOrderedList::GetEarliestTime_l(CRtTimeValue& aEarliest) const {
    if (m_Nodes.empty()) return -1;
    aEarliest = m_Nodes.begin()->first;
    return 0;
}

// A hinted insert goes just before the hint: the first node due at the same time or later.
void CRtTimerQueueOrderedList::Insert(const CNode& aNode) {
    auto position =
        m_Nodes.emplace_hint(m_Nodes.lower_bound(aNode.m_tvExpired), aNode.m_tvExpired, aNode);
    m_Index[aNode.m_pEh] = position;
}

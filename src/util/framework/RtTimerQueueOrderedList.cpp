/*
 * Stores timer nodes in slots and orders them through a four-way heap of small entries that refer
 * to slots by number. The index leads from a handler to its slot, and the slot records where its
 * entry sits in the heap, so a cancel reaches the entry without a search. Each heap move goes
 * through Place, which keeps that record true.
 */
#include "util/framework/RtTimerQueueOrderedList.h"

#include "util/h/RtDebug.h"

namespace {
// The children of position p are 4p + 1 to 4p + 4 and its parent is (p - 1) / 4: position 7 has
// parent 1 and children 29 to 32.
const size_t kArity = 4;
}  // namespace

CRtTimerQueueOrderedList::CRtTimerQueueOrderedList(IRtObserver* aObserver)
    : CRtTimerQueueBase(aObserver), m_nPushes(0) {}

int CRtTimerQueueOrderedList::PushNode_l(const CNode& aNode) {
    // Erasing first keeps one node per handler.
    int replaced = EraseNode_l(aNode.m_pEh) == 0 ? 1 : 0;
    Insert(aNode);
    return replaced;
}

int CRtTimerQueueOrderedList::EraseNode_l(IRtTimerHandler* aEh) {
    auto found = m_Index.find(aEh);
    if (found == m_Index.end()) return 1;
    unsigned slot = found->second;
    // The slot number was copied out beforehand because erasing invalidates the iterator.
    m_Index.erase(found);
    RemoveSlot(slot);
    return 0;
}

// The handler must not be in the queue, as after PopFirstNode_l; a second Insert would redirect
// the index and leave the old entry in the heap.
int CRtTimerQueueOrderedList::RePushNode_l(const CNode& aNode) {
    Insert(aNode);
    return 0;
}

int CRtTimerQueueOrderedList::PopFirstNode_l(CNode& aNode) {
    RT_ASSERTE_RETURN(!m_Heap.empty(), -1);
    unsigned slot = m_Heap.front().m_nSlot;
    aNode = m_Slots[slot].m_Node;
    m_Index.erase(aNode.m_pEh);
    RemoveSlot(slot);
    return 0;
}

int CRtTimerQueueOrderedList::GetEarliestTime_l(CRtTimeValue& aEarliest) const {
    if (m_Heap.empty()) return -1;
    aEarliest = m_Heap.front().m_tvExpired;
    return 0;
}

bool CRtTimerQueueOrderedList::Before(const CEntry& aLeft, const CEntry& aRight) {
    if (aLeft.m_tvExpired == aRight.m_tvExpired) return aLeft.m_nPushed > aRight.m_nPushed;
    return aLeft.m_tvExpired < aRight.m_tvExpired;
}

void CRtTimerQueueOrderedList::Insert(const CNode& aNode) {
    unsigned slot;
    if (m_FreeSlots.empty()) {
        slot = static_cast<unsigned>(m_Slots.size());
        m_Slots.push_back(CSlot());
    } else {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    }
    m_Slots[slot].m_Node = aNode;
    m_Index[aNode.m_pEh] = slot;
    m_Heap.push_back(CEntry{aNode.m_tvExpired, ++m_nPushes, slot});
    // Also records the new entry's heap position, even when it does not move.
    SiftUp(m_Heap.size() - 1);
}

// The last entry fills the hole and moves up or down to its place.
void CRtTimerQueueOrderedList::RemoveSlot(unsigned aSlot) {
    size_t pos = m_Slots[aSlot].m_nHeapPos;
    m_FreeSlots.push_back(aSlot);
    CEntry last = m_Heap.back();
    m_Heap.pop_back();
    // The removed entry was itself the last one, so there is no hole to fill.
    if (pos == m_Heap.size()) return;
    Place(pos, last);
    SiftUp(pos);
    // SiftUp may have moved the entry, so its position is looked up again. At most one of the two
    // sifts moves it.
    SiftDown(m_Slots[last.m_nSlot].m_nHeapPos);
}

void CRtTimerQueueOrderedList::Place(size_t aPos, const CEntry& aEntry) {
    m_Heap[aPos] = aEntry;
    m_Slots[aEntry.m_nSlot].m_nHeapPos = aPos;
}

void CRtTimerQueueOrderedList::SiftUp(size_t aPos) {
    CEntry entry = m_Heap[aPos];
    while (aPos > 0) {
        size_t parent = (aPos - 1) / kArity;
        if (!Before(entry, m_Heap[parent])) break;
        Place(aPos, m_Heap[parent]);
        aPos = parent;
    }
    Place(aPos, entry);
}

void CRtTimerQueueOrderedList::SiftDown(size_t aPos) {
    CEntry entry = m_Heap[aPos];
    size_t size = m_Heap.size();
    for (;;) {
        size_t first = aPos * kArity + 1;
        if (first >= size) break;
        size_t best = first;
        for (size_t child = first + 1; child < first + kArity && child < size; ++child) {
            if (Before(m_Heap[child], m_Heap[best])) best = child;
        }
        if (!Before(m_Heap[best], entry)) break;
        Place(aPos, m_Heap[best]);
        aPos = best;
    }
    Place(aPos, entry);
}

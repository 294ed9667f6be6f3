/*
 * Keeps a counted list of the nodes holding a block and picks peer-to-peer addresses from it.
 * Adding takes a reference, and deleting or clearing gives it back once the entry has left the
 * list.
 */
#include "util/filemanager/SDOwnersType.h"

#include <algorithm>

#include "util/h/RtDebug.h"

void SDOwnersType::AddItem(ISDUser* aNode) {
    aNode->AddReference();
    m_items.push_back(aNode);
}

bool SDOwnersType::DelItem(ISDUser* aNode) {
    auto it = std::find(m_items.begin(), m_items.end(), aNode);
    if (it == m_items.end()) return false;
    // Erased before the release, which may destroy the node. A node added twice needs two calls.
    m_items.erase(it);
    aNode->ReleaseReference();
    return true;
}

void SDOwnersType::Clear() {
    std::vector<ISDUser*> items;
    // The list is emptied before any release, so a call back into this object finds no
    // half-released entries.
    items.swap(m_items);
    for (ISDUser* node : items) node->ReleaseReference();
}

ISDUser* SDOwnersType::RandomAt(unsigned long aPos) const {
    if (aPos < m_items.size()) return m_items[aPos];
    RT_ERROR_TRACE(__FILE__ << ":" << __LINE__ << " Assert failed: pos < size()");
    return nullptr;
}

void SDOwnersType::RandomP2PaddrAt(unsigned long aStart, unsigned short& aCount,
                                   unsigned short aFirst, SDDataAddressItem* aItems) const {
    const unsigned long size = m_items.size();
    const unsigned long wanted = std::min<unsigned long>(aCount, size);
    unsigned short filled = 0;
    unsigned long pos = aStart;
    // Counting examined entries ends the walk after one round, even if few owners qualify. With
    // five entries and aStart 3 the order is 3, 4, 0, 1, 2; a start past the end begins at 0.
    for (unsigned long examined = 0; filled < wanted && examined < size; ++examined, ++pos) {
        if (pos >= size) pos = 0;
        ISDUser* node = m_items[pos];
        if (!node->IsSupportP2P()) continue;
        // aItems needs room for aFirst plus the requested count.
        SDDataAddressItem& item = aItems[aFirst + filled];
        item.address = node->GetAddress();
        item.authorized = node->IsAuthorized();
        item.nodeID = node->GetNodeID();
        ++filled;
    }
    aCount = filled;
}

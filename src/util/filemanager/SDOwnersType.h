#ifndef SD_OWNERS_TYPE_H
#define SD_OWNERS_TYPE_H

#include <vector>

#include "Common/sdcommon/ISDUser.h"
#include "Common/sdcommon/pdu/SDDataAddressItem.h"

// The nodes that hold a block, in the order they were added, each entry holding one
// reference. A node may be listed more than once. Caller thread only.
class SDOwnersType {
public:
    SDOwnersType() = default;
    SDOwnersType(SDOwnersType&& aOther) noexcept : m_items(std::move(aOther.m_items)) {}
    SDOwnersType(const SDOwnersType&) = delete;
    SDOwnersType& operator=(const SDOwnersType&) = delete;
    ~SDOwnersType() { Clear(); }

    void AddItem(ISDUser* aNode);
    // The first entry that is the node; false when it is not listed.
    bool DelItem(ISDUser* aNode);
    void Clear();
    unsigned long Size() const { return m_items.size(); }
    // No reference is added; null past the end.
    ISDUser* RandomAt(unsigned long aPos) const;
    // From entry aStart on, wrapping once round the table, fills the records from index
    // aFirst with the owners that accept peer-to-peer connections; aCount in: the most
    // wanted, out: the number filled.
    void RandomP2PaddrAt(unsigned long aStart, unsigned short& aCount, unsigned short aFirst,
                         SDDataAddressItem* aItems) const;

private:
    std::vector<ISDUser*> m_items;
};

#endif

/*
 * Writes and reads an item's id, size and offset; both methods must keep the same order, and
 * kInfoLength must match the bytes written.
 */
#include "conference/Ds/CDsBlockItem.h"

#include "conference/Ds/CEMArchive.h"

int CDsBlockItem::SerializeInfoToArchive(CEMArchive& ar) {
    ar << m_nItemID << m_nSize << m_nOffset;
    return 1;
}

int CDsBlockItem::SerializeInfoFromArchive(CEMArchive& ar) {
    ar >> m_nItemID >> m_nSize >> m_nOffset;
    return 1;
}

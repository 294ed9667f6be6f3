#ifndef CDS_BLOCK_ITEM_H
#define CDS_BLOCK_ITEM_H

#include "conference/Ds/CDsObjectBase.h"

class CDsBlock;

// Describes a run of a block's bytes: an id, a size and an offset. Its information record is
// i32 id, i32 size, i32 offset.
class CDsBlockItem : public CDsObjectBase {
public:
    explicit CDsBlockItem(CDsBlock& block)
        : m_nItemID(0), m_nSize(0), m_nOffset(0), m_Block(block) {}
    CDsBlockItem(CDsBlock& block, int id, int size, int offset)
        : m_nItemID(id), m_nSize(size), m_nOffset(offset), m_Block(block) {}

    int SerializeInfoToArchive(CEMArchive& ar) override;
    int SerializeInfoFromArchive(CEMArchive& ar) override;

    CDsBlock& DsBlock() const { return m_Block; }
    int BlockItemID() const { return m_nItemID; }
    int BlockItemSize() const { return m_nSize; }
    int BlockItemOffset() const { return m_nOffset; }

    static const unsigned kInfoLength = 12;

private:
    int m_nItemID;
    int m_nSize;
    int m_nOffset;
    CDsBlock& m_Block;  // the owner
};

#endif

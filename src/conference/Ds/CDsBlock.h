#ifndef CDS_BLOCK_H
#define CDS_BLOCK_H

#include <vector>

#include "conference/Ds/CDsObjectBase.h"

class CDsBlockItem;

// The bytes of a page picture, as a page content object holds them and as they travel in
// shared data: i32 data type, u32 size, then the bytes. Decoding refuses a size larger than
// the bytes the archive still holds, since retrieved data comes from another participant.
// No lock: one object is used by one thread.
class CDsBlock : public CDsObjectBase {
public:
    enum { STATUS_CACHED_DISK = 0x1, STATUS_SEND_SUCCESS = 0x8 };

    CDsBlock();
    explicit CDsBlock(unsigned length);
    ~CDsBlock() override;

    CDsBlock(const CDsBlock&) = delete;
    CDsBlock& operator=(const CDsBlock&) = delete;

    int SerializeToArchive(CEMArchive& ar) override;
    // 1, or 0 (holding no bytes) for a size the archive cannot back.
    int SerializeFromArchive(CEMArchive& ar) override;
    int SerializeInfoToArchive(CEMArchive& ar) override;
    // 1, or 0 (holding no items) when the item count asks for more records than remain.
    int SerializeInfoFromArchive(CEMArchive& ar) override;
    // 0, or 1 when the memory cannot be had; the size is left as it was.
    virtual unsigned Alloc(unsigned length);
    virtual unsigned Release();

    void Init();
    // 0 with no bytes or nothing to copy; 1 for a range past the capacity (nothing copied);
    // else the count copied. Writing adds to the size.
    unsigned Write(unsigned pos, const unsigned char* src, unsigned len);
    unsigned Read(unsigned pos, unsigned char* dst, unsigned len) const;
    unsigned GetSize() const { return m_dwSize; }
    bool IsNull() const { return m_pData == nullptr; }
    const unsigned char* GetData() const { return m_pData; }
    void DsBlockID(unsigned id) { m_dwBlockID = id; }
    unsigned DsBlockID() const { return m_dwBlockID; }
    void BlockDataType(int type) { m_nDataType = type; }
    int BlockDataType() const { return m_nDataType; }

    void CachedDisk(int on);
    unsigned CachedDisk() const { return m_dwStatus & STATUS_CACHED_DISK; }
    // Sets or clears the sent bit and the cached bit together.
    void SendSuccess(int on);
    unsigned SendSuccess() const { return m_dwStatus & STATUS_SEND_SUCCESS; }
    void ReceivedSuccess(int) {}
    void ResetStatus() { m_dwStatus = 0; }

    unsigned GetNewBlockItemID() { return ++m_dwItemCount; }
    // The block owns the item.
    int PushItem(CDsBlockItem* item);
    CDsBlockItem* GetItemByID(int id) const;
    // 1 when an item's bytes from its offset + `skip` equal `data`; items reaching outside
    // the block's bytes never match.
    int CheckItemExist(const unsigned char* data, unsigned len, CDsBlockItem*& found, int skip);
    int CheckItemByOffset(int) { return 0; }
    unsigned GetItemCount() const { return static_cast<unsigned>(m_vecItems.size()); }

    // A new block holding a copy of `len` bytes; null with `result` 2 (no block) or 3 (no
    // buffer), else `result` 0.
    static CDsBlock* CreateFilled(const unsigned char* data, unsigned len, int& result);
    // A block decoded from the archive with `dataType` set first; null when it holds no bytes.
    static CDsBlock* Decode(CEMArchive& ar, int dataType);

private:
    void DeleteItems();

    std::vector<CDsBlockItem*> m_vecItems;
    int m_nDataType;
    unsigned m_dwReserved;
    unsigned m_dwBlockID;
    unsigned char* m_pData;
    unsigned m_dwSize;
    unsigned m_dwInitFlag;
    unsigned m_dwCapacity;
    unsigned m_dwItemCount;
    unsigned m_dwStatus;
};

#endif

/*
 * Keeps one heap buffer of picture bytes and a list of owned items describing runs in it, and
 * converts them to and from archives. The data form carries type, size and bytes; the information
 * form carries id, type, size and the item records, without the bytes. m_dwCapacity is the length
 * of the buffer and bounds the copies, while m_dwSize is a running total of what was written.
 * CreateFilled and Decode build whole blocks, which then belong to the caller.
 */
#include "conference/Ds/CDsBlock.h"

#include <cstring>
#include <new>

#include "conference/Ds/CDsBlockItem.h"
#include "conference/Ds/CEMArchive.h"
#include "util/h/RtDebug.h"

CDsBlock::CDsBlock() : m_pData(nullptr) { Init(); }

// A failed allocation is not reported from here; IsNull tells whether there is a buffer. m_pData
// must be null before Alloc, which deletes the old pointer, and Init does not set it.
CDsBlock::CDsBlock(unsigned length) : m_pData(nullptr) {
    Init();
    Alloc(length);
}

CDsBlock::~CDsBlock() { Release(); }

void CDsBlock::Init() {
    m_nDataType = 0;
    m_dwReserved = 0;
    m_dwBlockID = 0;
    m_dwSize = 0;
    m_dwCapacity = 0;
    m_dwItemCount = 0;
    m_dwStatus = 0;
    m_dwInitFlag = 1;
}

// The old buffer goes first, so a failure leaves the block empty rather than with its former
// bytes. Length 0 just frees the buffer and counts as success.
unsigned CDsBlock::Alloc(unsigned length) {
    delete[] m_pData;
    m_pData = nullptr;
    m_dwCapacity = 0;
    if (!length) return 0;
    m_pData = new (std::nothrow) unsigned char[length];
    if (!m_pData) return 1;
    m_dwCapacity = length;
    return 0;
}

unsigned CDsBlock::Release() {
    delete[] m_pData;
    m_pData = nullptr;
    DeleteItems();
    m_dwCapacity = 0;
    return 0;
}

void CDsBlock::DeleteItems() {
    for (CDsBlockItem* item : m_vecItems) delete item;
    m_vecItems.clear();
}

unsigned CDsBlock::Write(unsigned pos, const unsigned char* src, unsigned len) {
    if (!m_pData || !src || !len) return 0;
    // The sum is made in 64 bits so that it cannot wrap: pos 4294967295 with len 2 gives
    // 4294967297, not 1, and is refused.
    if (static_cast<unsigned long long>(pos) + len > m_dwCapacity) return 1;
    memcpy(m_pData + pos, src, len);
    // The size counts bytes written, not the furthest end: writing 10 bytes twice at 0 into a
    // 10-byte block gives 20. Code that walks the bytes therefore takes the smaller of size and
    // capacity.
    m_dwSize += len;
    return len;
}

unsigned CDsBlock::Read(unsigned pos, unsigned char* dst, unsigned len) const {
    if (!m_pData || !dst || !len) return 0;
    if (static_cast<unsigned long long>(pos) + len > m_dwCapacity) return 1;
    memcpy(dst, m_pData + pos, len);
    return len;
}

int CDsBlock::SerializeToArchive(CEMArchive& ar) {
    // Only bytes the block really holds follow the size.
    unsigned size = m_pData ? (m_dwSize < m_dwCapacity ? m_dwSize : m_dwCapacity) : 0;
    ar << m_nDataType << size;
    if (size) ar.Write(m_pData, size);
    return 1;
}

int CDsBlock::SerializeFromArchive(CEMArchive& ar) {
    unsigned size = 0;
    ar >> m_nDataType >> size;
    // The old bytes are dropped before the new size is judged, so the early returns below leave an
    // empty block.
    Alloc(0);
    m_dwSize = 0;
    if (!size) return 1;
    // Checked before allocating, so a damaged size cannot ask for a huge buffer.
    if (size > ar.BytesLeft()) {
        RT_ERROR_TRACE("CDsBlock::SerializeFromArchive, size " << size << " beyond the "
                                                               << ar.BytesLeft() << " bytes left");
        return 0;
    }
    if (Alloc(size)) return 0;
    m_dwSize = ar.Read(m_pData, size);
    return 1;
}

int CDsBlock::SerializeInfoToArchive(CEMArchive& ar) {
    ar << m_dwBlockID << m_nDataType << m_dwSize << static_cast<int>(m_vecItems.size());
    for (CDsBlockItem* item : m_vecItems) item->SerializeInfoToArchive(ar);
    return 1;
}

int CDsBlock::SerializeInfoFromArchive(CEMArchive& ar) {
    int count = 0;
    // The size read here describes the bytes but brings none, so it can be nonzero while IsNull is
    // true.
    ar >> m_dwBlockID >> m_nDataType >> m_dwSize >> count;
    DeleteItems();
    // Each record takes 12 bytes: with 30 bytes left, a count of 2 needs 24 and passes, while 3
    // needs 36 and is refused. The product is 64-bit so that a large count cannot wrap below the
    // limit.
    if (count < 0 ||
        static_cast<unsigned long long>(count) * CDsBlockItem::kInfoLength > ar.BytesLeft()) {
        RT_ERROR_TRACE("CDsBlock::SerializeInfoFromArchive, item count " << count
                                                                         << " beyond the data");
        return 0;
    }
    m_vecItems.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto* item = new CDsBlockItem(*this);
        item->SerializeInfoFromArchive(ar);
        m_vecItems.push_back(item);
    }
    return 1;
}

void CDsBlock::CachedDisk(int on) {
    if (on)
        m_dwStatus |= STATUS_CACHED_DISK;
    else
        m_dwStatus &= ~STATUS_CACHED_DISK;
}

// Turning it on gives 0x8 | 0x1 = 0x9; turning it off also clears a cached bit that was set on its
// own through CachedDisk.
void CDsBlock::SendSuccess(int on) {
    if (on)
        m_dwStatus |= STATUS_SEND_SUCCESS;
    else
        m_dwStatus &= ~STATUS_SEND_SUCCESS;
    CachedDisk(on);
}

int CDsBlock::PushItem(CDsBlockItem* item) {
    if (item) m_vecItems.push_back(item);
    return 0;
}

// With duplicate ids the item pushed first wins. The pointer stays owned by the block and dies
// with Release or the next SerializeInfoFromArchive.
CDsBlockItem* CDsBlock::GetItemByID(int id) const {
    for (CDsBlockItem* item : m_vecItems) {
        if (item->BlockItemID() == id) return item;
    }
    return nullptr;
}

int CDsBlock::CheckItemExist(const unsigned char* data, unsigned len, CDsBlockItem*& found,
                             int skip) {
    if (!data || !m_pData) return 0;
    unsigned held = m_dwSize < m_dwCapacity ? m_dwSize : m_dwCapacity;
    for (CDsBlockItem* item : m_vecItems) {
        long long offset = item->BlockItemOffset();
        long long size = item->BlockItemSize();
        if (offset < 0 || size < 0 || offset + size > held) continue;
        // The compared run ends where the item ends: offset 10, size 20 and skip 4 need len 16 and
        // compare bytes 14 to 29. The range check above thus covers the end, and this one covers a
        // negative skip.
        if (size - skip != static_cast<long long>(len) || offset + skip < 0) continue;
        if (memcmp(m_pData + offset + skip, data, len) == 0) {
            found = item;
            return 1;
        }
    }
    return 0;
}

CDsBlock* CDsBlock::CreateFilled(const unsigned char* data, unsigned len, int& result) {
    auto* block = new (std::nothrow) CDsBlock;
    if (!block) {
        result = 2;
        return nullptr;
    }
    // Alloc(0) succeeds without a buffer, so the IsNull test is what turns a len of 0 into result
    // 3.
    if (block->Alloc(len) || block->IsNull()) {
        delete block;
        result = 3;
        return nullptr;
    }
    block->Write(0, data, len);
    result = 0;
    return block;
}

CDsBlock* CDsBlock::Decode(CEMArchive& ar, int dataType) {
    auto* block = new (std::nothrow) CDsBlock;
    if (!block) return nullptr;
    // Only a starting value: SerializeFromArchive reads the archive's type into the same field.
    block->BlockDataType(dataType);
    block->SerializeFromArchive(ar);
    // One test covers a zero size, a size beyond the archive and a failed allocation, since all
    // three leave no buffer.
    if (block->IsNull()) {
        delete block;
        return nullptr;
    }
    return block;
}

/*
 * Packs picture bytes behind a 4-byte length, copies the record into a CDsBlock and encodes it
 * after the object header. The block is replaced as a whole, by SetWmfBits through FillFrom or by
 * decoding.
 */
#include "conference/Ds/CDsWmfObject.h"

#include "conference/Ds/CDsBlock.h"
#include "conference/Ds/CEMMemArchive.h"

namespace {
const int kGrowBy = 4096;
}  // namespace

CDsWmfObject::CDsWmfObject() : CDsDocObject(OBJ_TYPE_WMF), m_pBlock(nullptr), m_bOwnBlock(0) {}

// Delegating first sets the block pointer to null, which Release, reached through FillFrom, relies
// on. The result of SetWmfBits is dropped here.
CDsWmfObject::CDsWmfObject(unsigned char* data, unsigned len) : CDsWmfObject() {
    SetWmfBits(data, len);
}

CDsWmfObject::~CDsWmfObject() { Release(); }

void CDsWmfObject::Release() {
    if (m_bOwnBlock) delete m_pBlock;
    m_pBlock = nullptr;
    m_bOwnBlock = 0;
}

int CDsWmfObject::SerializeToArchive(CEMArchive& ar) {
    CDsIDObject::SerializeToArchive(ar);
    if (m_pBlock) m_pBlock->SerializeToArchive(ar);
    return 1;
}

int CDsWmfObject::SerializeFromArchive(CEMArchive& ar) {
    Release();
    ReadHeader(ar);
    m_pBlock = CDsBlock::Decode(ar, 0);
    m_bOwnBlock = m_pBlock ? 1 : 0;
    return m_pBlock ? 1 : 0;
}

int CDsWmfObject::FillFrom(CEMMemArchive& record) {
    Release();
    int result = 0;
    m_pBlock = CDsBlock::CreateFilled(record.GetBuffer(), record.GetArchiveSize(), result);
    m_bOwnBlock = m_pBlock ? 1 : 0;
    return result;
}

int CDsWmfObject::SetWmfBits(unsigned char* data, unsigned len) {
    if (!data || !len) return 1;
    CEMMemArchive record(kGrowBy);
    record << len;
    record.Write(data, len);
    int result = FillFrom(record);
    // Success gives the record's size, not 0: 100 bytes return 104. The smallest record is 4 + 1 =
    // 5 bytes, so a size is not confused with the codes 1 to 3.
    return result ? result : static_cast<int>(m_pBlock->GetSize());
}

int CDsWmfObject::GetWmfBits(unsigned char*&, unsigned&) { return 0; }

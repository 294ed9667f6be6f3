/*
 * Packs picture bytes into a length-prefixed record, copies that record into a CDsBlock and
 * encodes it after the object header. SetEmfBits builds the record in a temporary memory archive,
 * and FillFrom replaces the current block with a copy of it.
 */
#include "conference/Ds/CDsEmfObject.h"

#include "conference/Ds/CDsBlock.h"
#include "conference/Ds/CEMMemArchive.h"

namespace {
const int kGrowBy = 4096;
}  // namespace

CDsEmfObject::CDsEmfObject() : CDsDocObject(OBJ_TYPE_EMF), m_pBlock(nullptr), m_bOwnBlock(0) {}

CDsEmfObject::~CDsEmfObject() { Release(); }

// Safe to repeat: pointer and flag are cleared together, so a second call, such as the
// destructor's, deletes nothing.
void CDsEmfObject::Release() {
    if (m_bOwnBlock) delete m_pBlock;
    m_pBlock = nullptr;
    m_bOwnBlock = 0;
}

int CDsEmfObject::SerializeToArchive(CEMArchive& ar) {
    CDsIDObject::SerializeToArchive(ar);
    if (m_pBlock) m_pBlock->SerializeToArchive(ar);
    return 1;
}

int CDsEmfObject::SerializeFromArchive(CEMArchive& ar) {
    Release();
    ReadHeader(ar);
    m_pBlock = CDsBlock::Decode(ar, 0);
    m_bOwnBlock = m_pBlock ? 1 : 0;
    return m_pBlock ? 1 : 0;
}

int CDsEmfObject::FillFrom(CEMMemArchive& record) {
    Release();
    int result = 0;
    m_pBlock = CDsBlock::CreateFilled(record.GetBuffer(), record.GetArchiveSize(), result);
    m_bOwnBlock = m_pBlock ? 1 : 0;
    return result;
}

int CDsEmfObject::SetEmfBits(unsigned char* data, unsigned len, unsigned char* data2,
                             unsigned len2) {
    if (!data || !len) return 1;
    CEMMemArchive record(kGrowBy);
    // Both lengths lead the record whichever buffer follows: len 100 with a second buffer of 40
    // bytes gives 4 + 4 + 40 = 48 bytes.
    record << len << len2;
    if (len2 && data2)
        record.Write(data2, len2);
    else
        record.Write(data, len);
    return FillFrom(record);
}

int CDsEmfObject::GetEmfBits(unsigned char*&, unsigned&, unsigned char*&, unsigned&) { return 0; }

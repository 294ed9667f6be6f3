/*
 * Holds a picture as one owned CDsBlock and encodes it as the object header followed by the
 * block's data form. SetBits and GetBits are the shared base for the JPEG and PNG classes, which
 * differ in their type code. Replacing the picture, by SetBits or by decoding, deletes the old
 * block, so pointers from GetDataBlock do not outlive it.
 */
#include "conference/Ds/CDsDibObject.h"

#include <cstring>
#include <new>

#include "conference/Ds/CDsBlock.h"

namespace {
// What a picture's block says it holds.
const int kPictureDataType = 2;
}  // namespace

CDsDibObject::CDsDibObject() : CDsDibObject(OBJ_TYPE_DIB) {}

CDsDibObject::CDsDibObject(unsigned type) : CDsDocObject(type), m_pBlock(nullptr) {}

CDsDibObject::~CDsDibObject() { DropBlock(); }

void CDsDibObject::DropBlock() {
    delete m_pBlock;
    m_pBlock = nullptr;
}

int CDsDibObject::SerializeToArchive(CEMArchive& ar) {
    CDsIDObject::SerializeToArchive(ar);
    if (m_pBlock) m_pBlock->SerializeToArchive(ar);
    return 1;
}

int CDsDibObject::SerializeFromArchive(CEMArchive& ar) {
    DropBlock();
    ReadHeader(ar);
    m_pBlock = CDsBlock::Decode(ar, kPictureDataType);
    return m_pBlock ? 1 : 0;
}

int CDsDibObject::SerializeInfoFromArchive(CEMArchive&) {
    Release();
    return 1;
}

// kind is set to 1 even when no block is held, so the pointer itself must be tested.
CDsBlock* CDsDibObject::GetDataBlock(int& kind) {
    kind = 1;
    return m_pBlock;
}

unsigned CDsDibObject::GetDataSize() const { return m_pBlock ? m_pBlock->GetSize() : 0; }

int CDsDibObject::SetBits(const unsigned char* data, unsigned len) {
    // Tested before DropBlock so that an empty call keeps the old picture; a failure further down
    // leaves the object without one.
    if (!data || !len) return 1;
    DropBlock();
    int result = 0;
    m_pBlock = CDsBlock::CreateFilled(data, len, result);
    return result;
}

int CDsDibObject::GetBits(unsigned char*& out, unsigned& len) const {
    if (!m_pBlock || m_pBlock->IsNull()) return 1;
    unsigned size = m_pBlock->GetSize();
    auto* copy = new (std::nothrow) unsigned char[size ? size : 1];
    if (!copy) return 2;
    m_pBlock->Read(0, copy, size);
    out = copy;
    len = size;
    return 0;
}

#ifndef CDS_DIB_OBJECT_H
#define CDS_DIB_OBJECT_H

#include "conference/Ds/CDsDocObject.h"

// A page picture whose block holds the picture's bytes as they are (bitmap, JPEG, PNG).
class CDsDibObject : public CDsDocObject {
public:
    CDsDibObject();
    ~CDsDibObject() override;

    CDsDibObject(const CDsDibObject&) = delete;
    CDsDibObject& operator=(const CDsDibObject&) = delete;

    int SerializeToArchive(CEMArchive& ar) override;
    // 0 when the encoding holds no picture bytes; the object then holds no block.
    int SerializeFromArchive(CEMArchive& ar) override;
    int SerializeInfoToArchive(CEMArchive&) override { return 1; }
    int SerializeInfoFromArchive(CEMArchive&) override;
    CDsBlock* GetDataBlock(int& kind) override;
    unsigned GetDataSize() const;
    void Release() {}
    void OnSwapoutCache() {}

protected:
    explicit CDsDibObject(unsigned type);
    // 1 for no data, 2 / 3 when the block / its buffer cannot be made, else 0.
    int SetBits(const unsigned char* data, unsigned len);
    // 1 without bytes, 2 when the copy cannot be made, else 0 with a new array in `out`.
    int GetBits(unsigned char*& out, unsigned& len) const;

private:
    void DropBlock();

    CDsBlock* m_pBlock;  // owned
};

#endif

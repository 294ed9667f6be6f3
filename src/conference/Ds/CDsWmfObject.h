#ifndef CDS_WMF_OBJECT_H
#define CDS_WMF_OBJECT_H

#include "conference/Ds/CDsDocObject.h"

class CEMMemArchive;

// A page picture as a WMF record in its block.
class CDsWmfObject : public CDsDocObject {
public:
    CDsWmfObject();
    CDsWmfObject(unsigned char* data, unsigned len);
    ~CDsWmfObject() override;

    CDsWmfObject(const CDsWmfObject&) = delete;
    CDsWmfObject& operator=(const CDsWmfObject&) = delete;

    int SerializeToArchive(CEMArchive& ar) override;
    // 0 when the encoding holds no record; the object then holds no block.
    int SerializeFromArchive(CEMArchive& ar) override;

    // Builds the WMF record: u32 length, then the bytes. 1 for no data, 2 / 3 when no block /
    // buffer, else the block's write result.
    int SetWmfBits(unsigned char* data, unsigned len);
    // Gives nothing back: receivers read the record from the retrieved data themselves.
    int GetWmfBits(unsigned char*& out, unsigned& len);
    // Deletes the block when owned and forgets it.
    void Release();

private:
    int FillFrom(CEMMemArchive& record);

    CDsBlock* m_pBlock;
    int m_bOwnBlock;
};

#endif

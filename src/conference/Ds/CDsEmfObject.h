#ifndef CDS_EMF_OBJECT_H
#define CDS_EMF_OBJECT_H

#include "conference/Ds/CDsDocObject.h"

class CEMMemArchive;

// A page picture as a EMF record in its block.
class CDsEmfObject : public CDsDocObject {
public:
    CDsEmfObject();

    ~CDsEmfObject() override;

    CDsEmfObject(const CDsEmfObject&) = delete;
    CDsEmfObject& operator=(const CDsEmfObject&) = delete;

    int SerializeToArchive(CEMArchive& ar) override;
    // 0 when the encoding holds no record; the object then holds no block.
    int SerializeFromArchive(CEMArchive& ar) override;

    // Builds the EMF record: u32 picture length, u32 second length, then the second buffer's
    // bytes when it has any, else the picture's. 1 for no data, 2 / 3 when no block / buffer,
    // else 0.
    int SetEmfBits(unsigned char* data, unsigned len, unsigned char* data2, unsigned len2);
    // Gives nothing back: receivers read the record from the retrieved data themselves.
    int GetEmfBits(unsigned char*& out, unsigned& len, unsigned char*& out2, unsigned& len2);
    // Deletes the block when owned and forgets it.
    void Release();

private:
    int FillFrom(CEMMemArchive& record);

    CDsBlock* m_pBlock;
    int m_bOwnBlock;
};

#endif

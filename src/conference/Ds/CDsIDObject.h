#ifndef CDS_ID_OBJECT_H
#define CDS_ID_OBJECT_H

#include "conference/Ds/CDsObject.h"

class CDsBlock;

// A page content object: a type code and an id ahead of the picture it holds. Encoded as the
// 12-byte header u32 type, u32 reserved word, u32 id. Used by one thread at a time.
class CDsIDObject : public CDsObject {
public:
    enum {
        OBJ_TYPE_EMF = 1,
        OBJ_TYPE_DIB = 4,
        OBJ_TYPE_JPEG = 5,
        OBJ_TYPE_WMF = 6,
        OBJ_TYPE_PNG = 7,
    };

    CDsIDObject();

    int SerializeToArchive(CEMArchive& ar) override;
    int SerializeFromArchive(CEMArchive& ar) override;
    virtual CDsBlock* GetDataBlock(int& kind) {
        kind = 0;
        return nullptr;
    }
    unsigned GetObjType() const { return m_dwObjType; }
    unsigned GetObjID() const { return m_dwObjID; }

    // A new JPEG (5) or PNG (7) object, else null.
    static CDsIDObject* CreateObject(int type);
    // An object of the type at the archive's position (1, 4, 5, 7; else null), which is left
    // where it was so that the object decodes the whole encoding.
    static CDsIDObject* CreateObject(CEMArchive& ar);

    // New objects take their ids from a process-wide counter that starts at 0; tests that
    // count ids set it back.
    static void ResetObjIDCounter();

protected:
    explicit CDsIDObject(unsigned type);
    void ReadHeader(CEMArchive& ar);

    unsigned m_dwReserved;
    unsigned m_dwObjID;
    unsigned m_dwObjType;

private:
    static unsigned s_dwCurObjId;
};

#endif

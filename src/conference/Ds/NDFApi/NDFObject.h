#ifndef NDF_OBJECT_H
#define NDF_OBJECT_H

#include <vector>

class CNDFArchive;

namespace bvkconf {
class CBrenAntBase;
}

struct tagNDFRect {
    long left;
    long top;
    long right;
    long bottom;
};

// The root of the objects an NDF page carries. At this level an object does nothing and
// serialises nothing.
class CNDFObject {
public:
    virtual ~CNDFObject() {}

    virtual int OnCommand(int, unsigned) { return 0; }
    virtual int HandleCommand(int, unsigned) { return 0; }
    virtual unsigned GetSerializeSize() { return 0; }
    virtual int SerializeToArchive(CNDFArchive&) { return 1; }
    virtual int SerializeFromArchive(CNDFArchive&) { return 1; }
    virtual void GetBound(tagNDFRect&) {}
    virtual int HitTest(long, long, unsigned) { return 0; }
};

// An NDF object with a type, its serialised size and an id: 9 bytes, u8 type, u32 size,
// u32 id. Bit 31 of an id marks a global object, bits 18 to 30 its table, bits 0 to 17 its
// index.
class CNDFIDObject : public CNDFObject {
public:
    enum { ID_PART_LENGTH = 9 };

    CNDFIDObject() : m_byObjectType(0), m_dwObjectSize(0), m_dwObjectID(0) {}

    unsigned GetSerializeSize() override { return ID_PART_LENGTH; }
    int SerializeToArchive(CNDFArchive& ar) override;
    int SerializeFromArchive(CNDFArchive& ar) override;

    virtual unsigned char GetObjectType() { return m_byObjectType; }
    virtual unsigned GetObjectSize() { return m_dwObjectSize; }
    virtual unsigned GetObjectID() { return m_dwObjectID; }
    virtual void SetObjectType(unsigned char type) { m_byObjectType = type; }
    virtual void SetObjectSize(unsigned size) { m_dwObjectSize = size; }
    virtual void SetObjectID(unsigned id) { m_dwObjectID = id; }
    virtual int NeedRedraw() { return 0; }
    virtual int HasActionSettings() { return 0; }
    virtual int DoesNeedMouseClick() { return 0; }
    virtual int DoesNeedMouseMove() { return 0; }
    virtual int DoesNeedHighlightWhenMouseOver() { return 0; }
    virtual int DoesNeedHighlightWhenMouseClick() { return 0; }
    virtual int GetHighlightStatus() { return 0; }
    virtual void Unhighlight() {}
    virtual void Highlight() {}
    virtual void OnMouseClick() {}
    virtual void OnMouseMove() {}
    // True when `other` is an ID object of this one's type.
    virtual bool Compare(CNDFObject* other);

    static bool IsGlobalObject(unsigned id) { return (id & 0x80000000u) != 0; }
    static unsigned GetObjectTableIndex(unsigned id) { return (id >> 18) & 0x1FFF; }
    static unsigned GetObjectIndex(unsigned id) { return id & 0x3FFFF; }

private:
    unsigned char m_byObjectType;
    unsigned m_dwObjectSize;
    unsigned m_dwObjectID;
};

class CNDFAnnotObj : public CNDFIDObject {};

// Its fields travel one by one (7 bytes), never as the struct's own layout.
struct tagNDFAnnotEmbed {
    unsigned dwUserID;
    unsigned char byAnnotType;  // the low byte of 161 to 170
    unsigned short wDataLength;
};

// An annotation embedded in NDF as its byte string: the ID part (type 74, the record's size,
// the annotation object id), then u32 user id, u8 annotation type, u16 length and the string.
// The decoded annotation is not the embed's: whoever reads it takes it over and releases it.
class CNDFAnnotEmbed : public CNDFAnnotObj {
public:
    enum { OBJECT_TYPE = 74, EMBED_HEADER_LENGTH = 7, MAX_DATA_LENGTH = 0xFFFF };

    CNDFAnnotEmbed();
    ~CNDFAnnotEmbed() override {}

    CNDFAnnotEmbed(const CNDFAnnotEmbed&) = delete;
    CNDFAnnotEmbed& operator=(const CNDFAnnotEmbed&) = delete;

    unsigned GetSerializeSize() override { return ID_PART_LENGTH + 8; }
    int SerializeToArchive(CNDFArchive& ar) override;
    // 0 (holding no data) when the length asks for more bytes than remain.
    int SerializeFromArchive(CNDFArchive& ar) override;
    void GetBound(tagNDFRect&) override {}
    int HitTest(long, long, unsigned) override { return 0; }

    void SetNDFAnnotEmbed(tagNDFAnnotEmbed header) { m_Header = header; }
    tagNDFAnnotEmbed GetNDFAnnotEmbed() const { return m_Header; }
    // Copies the header's data length in bytes and decodes them.
    void SetNDFAnnotEmbedData(unsigned char* bytes);
    unsigned char* GetNDFAnnotEmbedData() { return m_Data.empty() ? nullptr : m_Data.data(); }
    void SetAtnObjectBase(bvkconf::CBrenAntBase* annotation) { m_pAnnotation = annotation; }
    // Decodes on first use; null when the data name no annotation.
    bvkconf::CBrenAntBase* GetAtnObjectBase();
    void CreateAtnObjectBase();

    // Fills the embed from an annotation to send: header, string and object id. 0 when the
    // annotation encodes to nothing or to more than the u16 length can say: such an
    // annotation cannot travel as NDF, and a cut length would misparse at every receiver.
    int SetAnnotation(bvkconf::CBrenAntBase* annotation);

private:
    tagNDFAnnotEmbed m_Header;
    std::vector<unsigned char> m_Data;
    bvkconf::CBrenAntBase* m_pAnnotation;  // not owned once handed out
};

#endif

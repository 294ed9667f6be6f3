#ifndef NDF_PDU_H
#define NDF_PDU_H

#include <vector>

class CNDFArchive;

enum {
    NDF_PDU_NEW_DOC = 100,
    NDF_PDU_NEW_PAGE = 101,
    NDF_PDU_END_DOC = 102,
    NDF_PDU_TYPE_DOCUMENT = 110,
    NDF_PDU_PAGE_CHANGE = 120,
    NDF_PDU_GET_CURRENT_PAGE_INFO = 121,
    NDF_PDU_CURRENT_PAGE_INFO = 122,
    NDF_PDU_PAGE_REQUEST = 123,
    NDF_PDU_SEND_PAGE_FIRST = 124,
    NDF_PDU_ANNOTATION = 150,
    NDF_PDU_PAGE_ANNOTATIONS = 151,
    NDF_PDU_CMD = 180,
    NDF_PDU_CMD_ANNOTATION_FLAG = 181,
};

// The kinds of an annotation PDU (150).
enum { NDF_PDU_ANNO_TYPE_ADD = 1, NDF_PDU_ANNO_TYPE_DELETE = 2, NDF_PDU_ANNO_TYPE_ADD_AGAIN = 3 };

// A length-prefixed run of bytes inside an NDF PDU: u32 length, then the bytes when the length
// is not 0. Reading refuses a length larger than the bytes the archive still holds.
class CNDFPduData {
public:
    CNDFPduData() : m_dwLength(0) {}

    void Write(CNDFArchive& ar) const;
    // 1, or 0 (holding nothing) for a length the archive cannot back.
    int Read(CNDFArchive& ar);
    // Copies as many bytes as the current length says; nothing for null.
    void CopyFrom(const unsigned char* bytes);
    void SetLength(unsigned length) { m_dwLength = length; }
    unsigned GetLength() const { return m_dwLength; }
    unsigned char* GetData() { return m_Bytes.empty() ? nullptr : m_Bytes.data(); }

private:
    unsigned m_dwLength;
    std::vector<unsigned char> m_Bytes;
};

// An NDF message: i8 version (always 1 when written, not checked when read), i16 type, then
// the fields of its type. Serialisers return 1, or 0 when a data length read asks for more
// bytes than remain. Built on the stack for one encoding or decoding; one thread at a time.
class CNDFPduBase {
public:
    CNDFPduBase() : m_cVersion(1), m_sPduType(0) {}
    CNDFPduBase(short type, char version) : m_cVersion(version), m_sPduType(type) {}
    virtual ~CNDFPduBase() {}

    virtual int SerializeToArchive(CNDFArchive& ar);
    virtual int SerializeFromArchive(CNDFArchive& ar);
    short GetPduType() const { return m_sPduType; }
    char GetVersion() const { return m_cVersion; }

private:
    char m_cVersion;
    short m_sPduType;
};

// Its writer alone is defined: no name is stored, so none follows the length.
class CNDFPduNewDoc : public CNDFPduBase {
public:
    CNDFPduNewDoc()
        : CNDFPduBase(NDF_PDU_NEW_DOC, 1), m_dwDocID(0), m_wValue(0), m_dwNameLength(0) {}
    CNDFPduNewDoc(unsigned, char*, unsigned) : CNDFPduNewDoc() {}
    int SerializeToArchive(CNDFArchive& ar) override;
    int SerializeFromArchive(CNDFArchive&) override { return 1; }
    void SetFileName(char*) {}
    void SetFileNameLength(unsigned length) { m_dwNameLength = length; }

private:
    unsigned m_dwDocID;
    unsigned short m_wValue;
    unsigned m_dwNameLength;
};

// The PDUs of a document id and a page number, optionally with data; `Fields` says which.
class CNDFPduDocPage : public CNDFPduBase {
public:
    int SerializeToArchive(CNDFArchive& ar) override;
    int SerializeFromArchive(CNDFArchive& ar) override;
    unsigned GetDocID() const { return m_dwDocID; }
    unsigned short GetPageNo() const { return m_wPageNo; }

protected:
    enum Fields { DOC = 0, DOC_PAGE = 1, DOC_PAGE_DATA = 2, DOC_PAGE_VALUE_DATA = 3 };
    CNDFPduDocPage(short type, Fields fields, unsigned docId, unsigned short pageNo)
        : CNDFPduBase(type, 1),
          m_eFields(fields),
          m_dwDocID(docId),
          m_wPageNo(pageNo),
          m_dwValue(0) {}

    Fields m_eFields;
    unsigned m_dwDocID;
    unsigned short m_wPageNo;
    unsigned m_dwValue;
    CNDFPduData m_Data;
};

class CNDFPduNewPage : public CNDFPduDocPage {
public:
    CNDFPduNewPage(unsigned docId = 0, unsigned short pageNo = 0)
        : CNDFPduDocPage(NDF_PDU_NEW_PAGE, DOC_PAGE_DATA, docId, pageNo) {}
    void SetPageData(unsigned char* bytes) { m_Data.CopyFrom(bytes); }
    unsigned char* GetPageData() { return m_Data.GetData(); }
    unsigned GetPageDataLength() const { return m_Data.GetLength(); }
};

class CNDFPduEndDoc : public CNDFPduDocPage {
public:
    explicit CNDFPduEndDoc(unsigned docId = 0) : CNDFPduDocPage(NDF_PDU_END_DOC, DOC, docId, 0) {}
};

class CNDFPduTypeDocument : public CNDFPduBase {
public:
    CNDFPduTypeDocument(unsigned docId = 0, unsigned char type = 0)
        : CNDFPduBase(NDF_PDU_TYPE_DOCUMENT, 1), m_dwDocID(docId), m_byDocType(type) {}
    int SerializeToArchive(CNDFArchive& ar) override;
    int SerializeFromArchive(CNDFArchive& ar) override;
    unsigned GetDocID() const { return m_dwDocID; }
    unsigned char GetDocType() const { return m_byDocType; }

private:
    unsigned m_dwDocID;
    unsigned char m_byDocType;
};

class CNDFPduPageChange : public CNDFPduDocPage {
public:
    CNDFPduPageChange(unsigned docId = 0, unsigned short pageNo = 0)
        : CNDFPduDocPage(NDF_PDU_PAGE_CHANGE, DOC_PAGE_DATA, docId, pageNo) {}
    void SetCmdData(unsigned char* bytes) { m_Data.CopyFrom(bytes); }
    unsigned char* GetCmdData() { return m_Data.GetData(); }
    unsigned GetCmdDataLength() const { return m_Data.GetLength(); }
};

class CNDFPduGetCurrentPageInfo : public CNDFPduDocPage {
public:
    explicit CNDFPduGetCurrentPageInfo(unsigned docId = 0)
        : CNDFPduDocPage(NDF_PDU_GET_CURRENT_PAGE_INFO, DOC, docId, 0) {}
};

class CNDFPduCurrentPageInfo : public CNDFPduDocPage {
public:
    CNDFPduCurrentPageInfo(unsigned docId = 0, unsigned short pageNo = 0, unsigned value = 0)
        : CNDFPduDocPage(NDF_PDU_CURRENT_PAGE_INFO, DOC_PAGE_VALUE_DATA, docId, pageNo) {
        m_dwValue = value;
    }
    unsigned GetValue() const { return m_dwValue; }
    void SetCmdData(unsigned char* bytes) { m_Data.CopyFrom(bytes); }
    unsigned char* GetCmdData() { return m_Data.GetData(); }
    unsigned GetCmdDataLength() const { return m_Data.GetLength(); }
};

class CNDFPduPageRequest : public CNDFPduDocPage {
public:
    CNDFPduPageRequest(unsigned docId = 0, unsigned short pageNo = 0)
        : CNDFPduDocPage(NDF_PDU_PAGE_REQUEST, DOC_PAGE, docId, pageNo) {}
};

class CNDFPduSendPageFirst : public CNDFPduDocPage {
public:
    CNDFPduSendPageFirst(unsigned docId = 0, unsigned short pageNo = 0)
        : CNDFPduDocPage(NDF_PDU_SEND_PAGE_FIRST, DOC_PAGE, docId, pageNo) {}
};

// Adds an annotation (kinds 1 and 3: one embed record as data) or deletes (kind 2: user id,
// object id, pointer flag); other kinds carry nothing after the kind byte.
class CNDFPduAnnotation : public CNDFPduBase {
public:
    CNDFPduAnnotation(unsigned docId = 0, unsigned short pageNo = 0)
        : CNDFPduBase(NDF_PDU_ANNOTATION, 1),
          m_dwDocID(docId),
          m_wPageNo(pageNo),
          m_byKind(0),
          m_dwUserID(0),
          m_byIsPoint(0),
          m_dwObjectID(0) {}
    int SerializeToArchive(CNDFArchive& ar) override;
    int SerializeFromArchive(CNDFArchive& ar) override;

    void SetDocID(unsigned docId) { m_dwDocID = docId; }
    unsigned GetDocID() const { return m_dwDocID; }
    void SetPageNo(unsigned short pageNo) { m_wPageNo = pageNo; }
    unsigned short GetPageNo() const { return m_wPageNo; }
    void SetAnnotationType(unsigned char kind) { m_byKind = kind; }
    unsigned char GetAnnotationType() const { return m_byKind; }
    void SetUserID(unsigned userId) { m_dwUserID = userId; }
    unsigned GetUserID() const { return m_dwUserID; }
    void SetObjectID(unsigned objectId) { m_dwObjectID = objectId; }
    unsigned GetObjectID() const { return m_dwObjectID; }
    void SetIsPoint(unsigned char isPoint) { m_byIsPoint = isPoint; }
    unsigned char GetIsPoint() const { return m_byIsPoint; }
    // The length first: SetAnnoData copies as many bytes as it says.
    void SetAnnoDataLength(unsigned length) { m_Data.SetLength(length); }
    unsigned GetAnnoDataLength() const { return m_Data.GetLength(); }
    void SetAnnoData(unsigned char* bytes) { m_Data.CopyFrom(bytes); }
    unsigned char* GetAnnoData() { return m_Data.GetData(); }

private:
    bool CarriesData() const;

    unsigned m_dwDocID;
    unsigned short m_wPageNo;
    unsigned char m_byKind;
    unsigned m_dwUserID;
    unsigned char m_byIsPoint;
    unsigned m_dwObjectID;
    CNDFPduData m_Data;
};

// Every annotation of a page: data of an i32 count and that many NDF object records.
class CNDFPduPageAnnotations : public CNDFPduDocPage {
public:
    CNDFPduPageAnnotations(unsigned docId = 0, unsigned short pageNo = 0)
        : CNDFPduDocPage(NDF_PDU_PAGE_ANNOTATIONS, DOC_PAGE_DATA, docId, pageNo) {}
    void SetPageAnnotationsLength(unsigned length) { m_Data.SetLength(length); }
    unsigned GetPageAnnotationsLength() const { return m_Data.GetLength(); }
    void SetPageAnnotationsData(unsigned char* bytes) { m_Data.CopyFrom(bytes); }
    unsigned char* GetPageAnnotationsData() { return m_Data.GetData(); }
};

// One u32 after the header: a command (180) or an annotation flag (181).
class CNDFPduWord : public CNDFPduBase {
public:
    int SerializeToArchive(CNDFArchive& ar) override;
    int SerializeFromArchive(CNDFArchive& ar) override;

protected:
    CNDFPduWord(short type, unsigned value) : CNDFPduBase(type, 1), m_dwValue(value) {}
    unsigned m_dwValue;
};

class CNDFPduCmd : public CNDFPduWord {
public:
    explicit CNDFPduCmd(unsigned command = 0) : CNDFPduWord(NDF_PDU_CMD, command) {}
    unsigned GetCmd() const { return m_dwValue; }
};

class CNDFPduCmdAnnotationFlag : public CNDFPduWord {
public:
    explicit CNDFPduCmdAnnotationFlag(unsigned flag = 0)
        : CNDFPduWord(NDF_PDU_CMD_ANNOTATION_FLAG, flag) {}
    unsigned GetAnnotationFlag() const { return m_dwValue; }
};

#endif

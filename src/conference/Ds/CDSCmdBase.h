#ifndef CDS_CMD_BASE_H
#define CDS_CMD_BASE_H

// The kinds of document-sharing command; 5 has no class.
enum DSCommandKind {
    DSCMD_BASE = 0,
    DSCMD_NEWDOC = 1,
    DSCMD_NEWPAGE = 2,
    DSCMD_SWITCHDOC = 3,
    DSCMD_SWITCHPAGE = 4,
    DSCMD_CLOSEPAGE = 5,
    DSCMD_CLOSEDOC = 6,
    DSCMD_NEWANT = 7,
    DSCMD_REMOVEANT = 8,
    DSCMD_REMOVEMYANT = 9,
    DSCMD_PAGEDATA = 10,
    DSCMD_REMOVEALLANT = 11,
    DSCMD_ROTATEPAGE = 12,
    DSCMD_ZOOMPAGE = 13,
    DSCMD_SYNC = 14,
    DSCMD_NEWPAGESTEP = 15,
    DSCMD_SWITCHPAGESTEP = 16,
    DSCMD_PAGESTEPDATA = 17,
};

// A document-sharing request or event exchanged between the client program and the library.
// The builder owns it and passes its address for one call; the receiver casts it to the class
// of its kind. Pointers inside a command are borrowed for that call only.
class CDSCmdBase {
public:
    CDSCmdBase() : m_nCmdType(DSCMD_BASE), m_nDocType(0) {}
    virtual ~CDSCmdBase() {}

    int GetCmdType() const { return m_nCmdType; }
    void SetDocType(int docType) { m_nDocType = docType; }
    int GetDocType() const { return m_nDocType; }

protected:
    explicit CDSCmdBase(int kind) : m_nCmdType(kind), m_nDocType(0) {}

    int m_nCmdType;
    int m_nDocType;  // 3 document, 5 whiteboard, 6 PPT document, 10 virtual document
};

#endif

#ifndef CDS_CMD_NEW_DOC_H
#define CDS_CMD_NEW_DOC_H

#include "conference/Ds/CDSCmdBase.h"

// Kind 1: a document was opened. From the client it asks for a new document,
// whose id the library writes back into m_dwDocID.
class CDSCmdNewDoc : public CDSCmdBase {
public:
    CDSCmdNewDoc()
        : CDSCmdBase(DSCMD_NEWDOC),
          m_dwDocID(0),
          m_pszTitle(nullptr),
          m_nPageCount(0),
          m_bFlag(false) {}
    explicit CDSCmdNewDoc(bool flag) : CDSCmdNewDoc() { m_bFlag = flag; }

    void Init(unsigned docId, const char* title, int pageCount) {
        m_dwDocID = docId;
        m_pszTitle = title;
        m_nPageCount = pageCount;
    }

    unsigned m_dwDocID;
    const char* m_pszTitle;  // borrowed, NUL-terminated
    int m_nPageCount;
    bool m_bFlag;  // stored; nothing reads it
};

#endif

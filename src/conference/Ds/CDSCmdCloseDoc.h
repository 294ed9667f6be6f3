#ifndef CDS_CMD_CLOSE_DOC_H
#define CDS_CMD_CLOSE_DOC_H

#include "conference/Ds/CDSCmdBase.h"

// Kind 6: a document is closed; the next one to show is named (-1 for none).
class CDSCmdCloseDoc : public CDSCmdBase {
public:
    CDSCmdCloseDoc() : CDSCmdBase(DSCMD_CLOSEDOC), m_dwDocID(0), m_dwNextDocID(0) {}

    void Init(unsigned docId, unsigned nextDocId) {
        m_dwDocID = docId;
        m_dwNextDocID = nextDocId;
    }

    unsigned m_dwDocID;
    unsigned m_dwNextDocID;
};

#endif

#ifndef CDS_CMD_REMOVE_MY_ANT_H
#define CDS_CMD_REMOVE_MY_ANT_H

#include "conference/Ds/CDSCmdBase.h"

// Kind 9: every annotation one participant drew on a page was removed.
class CDSCmdRemoveMyAnt : public CDSCmdBase {
public:
    CDSCmdRemoveMyAnt()
        : CDSCmdBase(DSCMD_REMOVEMYANT), m_dwDocID(0), m_dwPageID(0), m_dwUserID(0) {}

    void Init(unsigned docId, unsigned pageId, unsigned userId) {
        m_dwDocID = docId;
        m_dwPageID = pageId;
        m_dwUserID = userId;
    }

    unsigned m_dwDocID;
    unsigned m_dwPageID;
    unsigned m_dwUserID;
};

#endif

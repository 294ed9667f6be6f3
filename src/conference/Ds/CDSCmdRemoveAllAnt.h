/*
 * Names the cleared page by document and page id alone, both 0 until Init; no annotation ids
 * travel with it.
 */
#ifndef CDS_CMD_REMOVE_ALL_ANT_H
#define CDS_CMD_REMOVE_ALL_ANT_H

#include "conference/Ds/CDSCmdBase.h"

// Kind 11: every annotation of a page was removed.
class CDSCmdRemoveAllAnt : public CDSCmdBase {
public:
    CDSCmdRemoveAllAnt() : CDSCmdBase(DSCMD_REMOVEALLANT), m_dwDocID(0), m_dwPageID(0) {}

    void Init(unsigned docId, unsigned pageId) {
        m_dwDocID = docId;
        m_dwPageID = pageId;
    }

    unsigned m_dwDocID;
    unsigned m_dwPageID;
};

#endif

#ifndef CDS_CMD_REMOVE_ANT_H
#define CDS_CMD_REMOVE_ANT_H

#include "conference/Ds/CDSCmdBase.h"

// Kind 8: one annotation, named by its object id, was removed.
class CDSCmdRemoveAnt : public CDSCmdBase {
public:
    CDSCmdRemoveAnt() : CDSCmdBase(DSCMD_REMOVEANT), m_dwDocID(0), m_dwPageID(0), m_dwAntID(0) {}

    void Init(unsigned docId, unsigned pageId, unsigned antId) {
        m_dwDocID = docId;
        m_dwPageID = pageId;
        m_dwAntID = antId;
    }

    unsigned m_dwDocID;
    unsigned m_dwPageID;
    unsigned m_dwAntID;
};

#endif

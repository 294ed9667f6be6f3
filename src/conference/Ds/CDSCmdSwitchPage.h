#ifndef CDS_CMD_SWITCH_PAGE_H
#define CDS_CMD_SWITCH_PAGE_H

#include "conference/Ds/CDSCmdBase.h"

// Kind 4: another page of a document becomes the shown one.
class CDSCmdSwitchPage : public CDSCmdBase {
public:
    CDSCmdSwitchPage() : CDSCmdBase(DSCMD_SWITCHPAGE), m_dwDocID(0), m_dwPageID(0) {}

    void Init(unsigned docId, unsigned pageId) {
        m_dwDocID = docId;
        m_dwPageID = pageId;
    }

    unsigned m_dwDocID;
    unsigned m_dwPageID;
};

#endif

#ifndef CDS_CMD_SWITCH_DOC_H
#define CDS_CMD_SWITCH_DOC_H

#include "conference/Ds/CDSCmdBase.h"

// Kind 3: another document becomes the shown one.
class CDSCmdSwitchDoc : public CDSCmdBase {
public:
    CDSCmdSwitchDoc() : CDSCmdBase(DSCMD_SWITCHDOC), m_dwDocID(0) {}

    void Init(unsigned docId) { m_dwDocID = docId; }

    unsigned m_dwDocID;
};

#endif

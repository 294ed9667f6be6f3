#ifndef CDS_CMD_SWITCH_PAGE_STEP_H
#define CDS_CMD_SWITCH_PAGE_STEP_H

#include "conference/Ds/CDSCmdSwitchPage.h"

// Kind 16: another step of a presentation page becomes the shown one.
class CDSCmdSwitchPageStep : public CDSCmdSwitchPage {
public:
    CDSCmdSwitchPageStep() : m_lStepID(0) { m_nCmdType = DSCMD_SWITCHPAGESTEP; }

    void Init(unsigned docId, unsigned pageId, long stepId) {
        CDSCmdSwitchPage::Init(docId, pageId);
        m_lStepID = stepId;
    }

    long m_lStepID;
};

#endif

#ifndef CDS_CMD_NEW_PAGE_STEP_H
#define CDS_CMD_NEW_PAGE_STEP_H

#include "conference/Ds/CDSCmdNewPage.h"

// Kind 15: a step of a presentation page was added; handled wherever a new page is.
class CDSCmdNewPageStep : public CDSCmdNewPage {
public:
    CDSCmdNewPageStep() : m_lStepID(0) { m_nCmdType = DSCMD_NEWPAGESTEP; }

    void Init(unsigned docId, unsigned pageId, long stepId, unsigned width, unsigned height) {
        CDSCmdNewPage::Init(docId, pageId, width, height);
        m_lStepID = stepId;
    }

    long m_lStepID;
};

#endif

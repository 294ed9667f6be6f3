#ifndef CDS_CMD_PAGE_STEP_DATA_H
#define CDS_CMD_PAGE_STEP_DATA_H

#include "conference/Ds/CDSCmdPageData.h"

// Kind 17: the picture of a presentation page's step; handled wherever page data is.
class CDSCmdPageStepData : public CDSCmdPageData {
public:
    CDSCmdPageStepData() : m_lStepID(0) { m_nCmdType = DSCMD_PAGESTEPDATA; }

    void Init(unsigned docId, unsigned pageId, long stepId, unsigned dataLen, unsigned char* data,
              unsigned width, unsigned height) {
        CDSCmdPageData::Init(docId, pageId, dataLen, data, width, height);
        m_lStepID = stepId;
    }

    long m_lStepID;
};

#endif

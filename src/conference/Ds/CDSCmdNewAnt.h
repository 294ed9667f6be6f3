#ifndef CDS_CMD_NEW_ANT_H
#define CDS_CMD_NEW_ANT_H

#include "conference/Ds/CDSCmdBase.h"

// Kind 7: an annotation appeared on a page. The annotation is borrowed: a receiver that
// keeps it copies it.
class CDSCmdNewAnt : public CDSCmdBase {
public:
    CDSCmdNewAnt()
        : CDSCmdBase(DSCMD_NEWANT), m_dwDocID(0), m_dwPageID(0), m_pAnnotation(nullptr) {}

    void Init(unsigned docId, unsigned pageId, void* annotation) {
        m_dwDocID = docId;
        m_dwPageID = pageId;
        m_pAnnotation = annotation;
    }

    unsigned m_dwDocID;
    unsigned m_dwPageID;
    void* m_pAnnotation;  // a bvkconf::CBrenAntBase*, borrowed
};

#endif

/*
 * Carries a new page's ids and size from builder to receiver. The step command derives from it and
 * replaces the kind in its constructor.
 */
#ifndef CDS_CMD_NEW_PAGE_H
#define CDS_CMD_NEW_PAGE_H

#include "conference/Ds/CDSCmdBase.h"

// Kind 2: a page was added to a document.
class CDSCmdNewPage : public CDSCmdBase {
public:
    CDSCmdNewPage()
        : CDSCmdBase(DSCMD_NEWPAGE),
          m_dwDocID(0),
          m_dwPageID(0),
          m_dwWidth(0),
          m_dwHeight(0),
          m_bIsNdf(false),
          m_bIsSecondData(false) {}
    void SetIsNdf(bool isNdf) { m_bIsNdf = isNdf; }
    void SetIsSecondData(bool isSecondData) { m_bIsSecondData = isSecondData; }

    // Leaves the two flags as they were, so a builder sets them through their setters, before or
    // after this call.
    void Init(unsigned docId, unsigned pageId, unsigned width, unsigned height) {
        m_dwDocID = docId;
        m_dwPageID = pageId;
        m_dwWidth = width;
        m_dwHeight = height;
    }

    unsigned m_dwDocID;
    unsigned m_dwPageID;
    unsigned m_dwWidth;
    unsigned m_dwHeight;
    bool m_bIsNdf;
    bool m_bIsSecondData;
};

#endif

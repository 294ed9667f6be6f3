/*
 * Carries a page's ids, size and angle as signed ints, unlike the unsigned ones of CDSCmdNewPage.
 */
#ifndef CDS_CMD_ROTATE_PAGE_H
#define CDS_CMD_ROTATE_PAGE_H

#include "conference/Ds/CDSCmdBase.h"

// Kind 12: a page was rotated, in degrees.
class CDSCmdRotatePage : public CDSCmdBase {
public:
    CDSCmdRotatePage()
        : CDSCmdBase(DSCMD_ROTATEPAGE),
          m_nDocID(0),
          m_nPageID(0),
          m_nWidth(0),
          m_nHeight(0),
          m_nAngle(0) {}

    // Stores the values as given: an angle of 90 does not swap width and height here.
    void Init(int docId, int pageId, int width, int height, int angle) {
        m_nDocID = docId;
        m_nPageID = pageId;
        m_nWidth = width;
        m_nHeight = height;
        m_nAngle = angle;
    }

    int m_nDocID;
    int m_nPageID;
    int m_nWidth;
    int m_nHeight;
    int m_nAngle;
};

#endif

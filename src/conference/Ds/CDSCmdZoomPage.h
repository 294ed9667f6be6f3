/*
 * Carries a page's ids, size and zoom as signed ints, each 0 until Init is called.
 */
#ifndef CDS_CMD_ZOOM_PAGE_H
#define CDS_CMD_ZOOM_PAGE_H

#include "conference/Ds/CDSCmdBase.h"

// Kind 13: a page was zoomed.
class CDSCmdZoomPage : public CDSCmdBase {
public:
    CDSCmdZoomPage()
        : CDSCmdBase(DSCMD_ZOOMPAGE),
          m_nDocID(0),
          m_nPageID(0),
          m_nWidth(0),
          m_nHeight(0),
          m_nZoom(0) {}

    // Does no scaling: width and height are kept as passed, whatever the zoom is.
    void Init(int docId, int pageId, int width, int height, int zoom) {
        m_nDocID = docId;
        m_nPageID = pageId;
        m_nWidth = width;
        m_nHeight = height;
        m_nZoom = zoom;
    }

    int m_nDocID;
    int m_nPageID;
    int m_nWidth;
    int m_nHeight;
    int m_nZoom;
};

#endif

#ifndef CDS_CMD_PAGE_DATA_H
#define CDS_CMD_PAGE_DATA_H

#include "conference/Ds/CDSCmdBase.h"

// Kind 10: a page's picture, uploaded by the client or arrived from shared data. The
// bytes are borrowed for the call.
class CDSCmdPageData : public CDSCmdBase {
public:
    CDSCmdPageData()
        : CDSCmdBase(DSCMD_PAGEDATA),
          m_dwDocID(0),
          m_dwPageID(0),
          m_dwDataLen(0),
          m_pData(nullptr),
          m_dwWidth(0),
          m_dwHeight(0),
          m_bNdfMode(false),
          m_nPictureType(0),
          m_nSupportDevice(7) {}
    void SetNdfMode(bool ndfMode) { m_bNdfMode = ndfMode; }
    void SetPictureType(int pictureType) { m_nPictureType = pictureType; }
    void SetSupportDevice(int supportDevice) { m_nSupportDevice = supportDevice; }

    void Init(unsigned docId, unsigned pageId, unsigned dataLen, unsigned char* data,
              unsigned width, unsigned height) {
        m_dwDocID = docId;
        m_dwPageID = pageId;
        m_dwDataLen = dataLen;
        m_pData = data;
        m_dwWidth = width;
        m_dwHeight = height;
    }

    unsigned m_dwDocID;
    unsigned m_dwPageID;
    unsigned m_dwDataLen;
    unsigned char* m_pData;  // borrowed; null with length 0
    unsigned m_dwWidth;
    unsigned m_dwHeight;
    bool m_bNdfMode;
    int m_nPictureType;    // 1 EMF, 5 JPEG, 6 WMF, 7 PNG
    int m_nSupportDevice;  // a bit set; bit 0x4 shares the picture
};

#endif

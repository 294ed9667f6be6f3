/*
 * Declares a page PDU that either describes itself through its constructor or is filled from an
 * archive. Its depends data may be borrowed, so its lifetime can depend on the caller's buffer.
 */
#ifndef CDS_PDU_PD_PAGE_H
#define CDS_PDU_PD_PAGE_H

#include "Common/apppdu/CDsPduBase.h"
#include "Common/apppdu/CDsPduDataBlock.h"

// Type 23: the older page PDU, the fields of type 41 without the ppt block id and value C.
class CDsPduPDPage : public CDsPduBase {
public:
    CDsPduPDPage();
    CDsPduPDPage(unsigned char action, unsigned int pageId, unsigned int blockId,
                 unsigned int documentId, unsigned int pageWidth, unsigned int pageHeight,
                 unsigned int valueA);

    int SerializeToArchive(CEMArchive& ar) override;
    int SerializeFromArchive(CEMArchive& ar) override;

    unsigned char GetAction() const { return m_byAction; }
    unsigned int GetPageID() const { return m_dwPageID; }
    unsigned int GetDocumentID() const { return m_dwDocumentID; }
    unsigned int GetPageWidth() const { return m_dwPageWidth; }
    unsigned int GetPageHeight() const { return m_dwPageHeight; }
    // A nonzero `copy` makes the PDU independent of `data`; with 0 the buffer must outlive the
    // PDU's use of it.
    void SetDependsDataInfo(unsigned char* data, unsigned int length, int copy);
    // Null when no depends data is held.
    unsigned char* GetDependsData() const { return m_DependsData.GetData(); }
    unsigned int GetDependsDataLength() const { return m_DependsData.GetLength(); }

private:
    unsigned char m_byAction;
    unsigned int m_dwPageID;
    unsigned int m_dwBlockID;
    unsigned int m_dwDocumentID;
    unsigned int m_dwPageWidth;
    unsigned int m_dwPageHeight;
    // The constructors set this to 0 and only a read changes it.
    unsigned int m_dwPageDataSize;
    unsigned int m_dwValueA;
    CDsPduDataBlock m_DependsData;
};

#endif

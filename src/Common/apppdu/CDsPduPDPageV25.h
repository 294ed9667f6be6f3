/*
 * Declares a page PDU with fixed fields and a variable block whose meaning depends on the action.
 * The page data size and ppt block id start at 0 and are set after construction, before
 * serialising.
 */
#ifndef CDS_PDU_PD_PAGE_V25_H
#define CDS_PDU_PD_PAGE_V25_H

#include "Common/apppdu/CDsPduBase.h"
#include "Common/apppdu/CDsPduDataBlock.h"

// Type 41: a new page with its description (action 1, 24 bytes of depends data expected) or a
// page switched (action 4, with an optional step record).
class CDsPduPDPageV25 : public CDsPduBase {
public:
    CDsPduPDPageV25();
    CDsPduPDPageV25(unsigned char action, unsigned int pageId, unsigned int blockId,
                    unsigned int documentId, unsigned int pageWidth, unsigned int pageHeight,
                    unsigned int valueA);

    int SerializeToArchive(CEMArchive& ar) override;
    int SerializeFromArchive(CEMArchive& ar) override;
    // A copy the caller owns, with its own copy of the depends data.
    virtual CDsPduPDPageV25* Clone();

    unsigned char GetAction() const { return m_byAction; }
    unsigned int GetPageID() const { return m_dwPageID; }
    unsigned int GetBlockID() const { return m_dwBlockID; }
    unsigned int GetDocumentID() const { return m_dwDocumentID; }
    unsigned int GetPageWidth() const { return m_dwPageWidth; }
    unsigned int GetPageHeight() const { return m_dwPageHeight; }
    unsigned int GetPageDataSize() const { return m_dwPageDataSize; }
    // Sent as a field of its own; it is neither derived from nor checked against the depends data
    // length.
    void SetPageDataSize(unsigned int size) { m_dwPageDataSize = size; }
    unsigned int GetPptBlockID() const { return m_dwPptBlockID; }
    void SetPptBlockID(unsigned int blockId) { m_dwPptBlockID = blockId; }
    // With action 1 this also logs a value from the data. With `copy` 0 the PDU keeps the caller's
    // pointer, which must stay valid until serialising is done.
    void SetDependsDataInfo(unsigned char* data, unsigned int length, int copy);
    // Still owned by the PDU or by whoever lent it, so the caller must not delete it.
    unsigned char* GetDependsData() const { return m_DependsData.GetData(); }
    unsigned int GetDependsDataLength() const { return m_DependsData.GetLength(); }

private:
    unsigned char m_byAction;
    unsigned int m_dwPageID;
    unsigned int m_dwBlockID;
    unsigned int m_dwDocumentID;
    unsigned int m_dwPageWidth;
    unsigned int m_dwPageHeight;
    unsigned int m_dwPageDataSize;
    unsigned int m_dwPptBlockID;
    // Has no setter or getter here; it is 0 unless read from an archive or copied by Clone.
    unsigned int m_dwValueC;
    unsigned int m_dwValueA;
    CDsPduDataBlock m_DependsData;
};

#endif

/*
 * Declares a document PDU with optional depends data and a title that depends on the action.
 * Received values are read through the getters, while the page count and depends data are set
 * after construction because no constructor takes them.
 */
#ifndef CDS_PDU_PD_DOCUMENT_V25_H
#define CDS_PDU_PD_DOCUMENT_V25_H

#include "Common/apppdu/CDsPduBase.h"
#include "Common/apppdu/CDsPduDataBlock.h"
#include "Common/apppdu/CDsPduTitle.h"

// Type 40: a document opened (action 1, with title and type), closed (3) or switched (4).
class CDsPduPDDocumentV25 : public CDsPduBase {
public:
    CDsPduPDDocumentV25();
    CDsPduPDDocumentV25(unsigned char action, unsigned int userNodeId, unsigned int documentId,
                        unsigned int docParam);
    CDsPduPDDocumentV25(unsigned char action, unsigned int userNodeId, unsigned int documentId,
                        unsigned int docParam, int docType, const CRtString& title);

    int SerializeToArchive(CEMArchive& ar) override;
    int SerializeFromArchive(CEMArchive& ar) override;
    // A copy the caller owns. It borrows this PDU's depends data, so this PDU must outlive it.
    virtual CDsPduPDDocumentV25* Clone();

    unsigned char GetAction() const { return m_byAction; }
    unsigned int GetDocumentID() const { return m_dwDocumentID; }
    unsigned int GetDocParam() const { return m_dwDocParam; }
    // Action 2 also carries a title, yet the type is reported only for action 1.
    int GetDocType() const { return m_byAction == 1 ? m_Title.GetDocType() : 0; }
    const CRtString& GetTitle() const { return m_Title.GetTitle(); }
    unsigned int GetPageTotalCount() const { return m_dwPageTotalCount; }
    void SetPageTotalCount(unsigned int count) { m_dwPageTotalCount = count; }
    // With `copy` 0 the buffer must stay valid until the PDU, and any clone of it, is done with
    // it.
    void SetDependsDataInfo(unsigned char* data, unsigned int length, int copy);
    // Points into the PDU's block, so it must not be used once that block is replaced or the PDU
    // destroyed.
    unsigned char* GetDependsData() const { return m_DependsData.GetData(); }
    unsigned int GetDependsDataLength() const { return m_DependsData.GetLength(); }

private:
    bool HasTitle() const;

    unsigned char m_byAction;
    unsigned int m_dwDocumentID;
    unsigned int m_dwDocParam;
    unsigned int m_dwPageTotalCount;
    unsigned int m_dwValueA;
    CDsPduDataBlock m_DependsData;
    CDsPduTitle m_Title;
};

#endif

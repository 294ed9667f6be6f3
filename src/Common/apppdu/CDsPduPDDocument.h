/*
 * Declares a document PDU whose length on the wire depends on its action.
 */
#ifndef CDS_PDU_PD_DOCUMENT_H
#define CDS_PDU_PD_DOCUMENT_H

#include "Common/apppdu/CDsPduBase.h"
#include "Common/apppdu/CDsPduTitle.h"

// Type 22: the older document PDU; the title travels only with actions 1 and 2.
class CDsPduPDDocument : public CDsPduBase {
public:
    CDsPduPDDocument();
    // With action 1 or 2 this form still sends a title, the default-constructed one.
    CDsPduPDDocument(unsigned char action, unsigned int userNodeId, unsigned int documentId,
                     unsigned int docParam);
    CDsPduPDDocument(unsigned char action, unsigned int userNodeId, unsigned int documentId,
                     unsigned int docParam, int docType, const CRtString& title);

    int SerializeToArchive(CEMArchive& ar) override;
    int SerializeFromArchive(CEMArchive& ar) override;

private:
    // Tests the current action, so a read must set the action before asking.
    bool HasTitle() const;

    unsigned char m_byAction;
    unsigned int m_dwDocumentID;
    unsigned int m_dwDocParam;
    CDsPduTitle m_Title;
};

#endif

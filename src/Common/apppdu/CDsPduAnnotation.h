#ifndef CDS_PDU_ANNOTATION_H
#define CDS_PDU_ANNOTATION_H

#include "Common/apppdu/CDsPduBase.h"

// Type 24: an annotation added or removed on a page. With action 1 the annotation object
// follows the PDU in the same data; the param is its length when it travels encrypted.
class CDsPduAnnotation : public CDsPduBase {
public:
    CDsPduAnnotation();
    CDsPduAnnotation(unsigned int annoType, unsigned char action, unsigned int pageId,
                     unsigned int docId, unsigned int annoId, unsigned int userNodeId,
                     unsigned int param);

    int SerializeToArchive(CEMArchive& ar) override;
    int SerializeFromArchive(CEMArchive& ar) override;

    unsigned char GetAction() const { return m_byAction; }
    unsigned int GetPageID() const { return m_dwPageID; }
    unsigned int GetDocID() const { return m_dwDocID; }
    unsigned int GetAnnoID() const { return m_dwAnnoID; }
    unsigned int GetUserNodID() const { return m_dwUserNodID; }
    unsigned int GetAnnoType() const { return m_dwAnnoType; }
    unsigned int GetParam() const { return m_dwParam; }
    void SetParam(unsigned int param) { m_dwParam = param; }

private:
    unsigned char m_byAction;
    unsigned int m_dwPageID;
    unsigned int m_dwDocID;
    unsigned int m_dwAnnoID;
    unsigned int m_dwUserNodID;
    unsigned int m_dwAnnoType;
    unsigned int m_dwParam;
};

#endif

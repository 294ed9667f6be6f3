#ifndef CDS_PDU_SYNC_H
#define CDS_PDU_SYNC_H

#include "Common/apppdu/CDsPduBase.h"

// Type 26: the older page synchronisation PDU.
class CDsPduSync : public CDsPduBase {
public:
    CDsPduSync();
    CDsPduSync(unsigned char action, unsigned int documentId, unsigned int pageNo,
               unsigned int valueD);

    int SerializeToArchive(CEMArchive& ar) override;
    int SerializeFromArchive(CEMArchive& ar) override;

protected:
    // For the extended form, which carries the same fields under its own type.
    CDsPduSync(unsigned short type, unsigned char action, unsigned int documentId,
               unsigned int pageNo, unsigned int valueB, unsigned int valueD);

private:
    unsigned char m_byAction;
    unsigned int m_dwDocumentID;
    unsigned int m_dwPageNo;
    int m_nValueA;
    unsigned int m_dwValueB;
    unsigned int m_dwValueC;
    unsigned int m_dwValueD;
};

#endif

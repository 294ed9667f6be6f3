#ifndef CDS_PDU_ENROLL_SERVER_INFO_H
#define CDS_PDU_ENROLL_SERVER_INFO_H

#include "Common/apppdu/CDsPduBase.h"
#include "Common/apppdu/CDsPduDataBlock.h"

// Type 21: the server's enrolment snapshot. With data type 1 the info data holds whole
// document and page PDUs back to back, with data type 2 annotation PDUs with their objects.
class CDsPduEnrollServerInfo : public CDsPduBase {
public:
    CDsPduEnrollServerInfo();
    CDsPduEnrollServerInfo(unsigned char attention, unsigned char dataType, unsigned int valueA,
                           unsigned int valueB);

    int SerializeToArchive(CEMArchive& ar) override;
    int SerializeFromArchive(CEMArchive& ar) override;

    unsigned char GetDataType() const { return m_byDataType; }
    unsigned char GetAttention() const { return m_byAttention; }
    unsigned int GetDataLength() const { return m_InfoData.GetLength(); }
    unsigned char* GetInfoData() const { return m_InfoData.GetData(); }
    void SetInfoData(unsigned char* data, unsigned int length, int copy);

private:
    unsigned char m_byDataType;
    unsigned char m_byAttention;
    unsigned int m_dwValueA;
    unsigned int m_dwValueB;
    CDsPduDataBlock m_InfoData;
};

#endif

#ifndef CDS_PDU_SUB_CONF_TRANSFER_V25_H
#define CDS_PDU_SUB_CONF_TRANSFER_V25_H

#include <vector>

#include "Common/BrenSessionCommon/CSessionKey.h"
#include "Common/apppdu/CDsPduBase.h"
#include "util/h/RtString.h"

// Type 42: a transfer between sub-conferences. Built with defaults only; its fields are read.
class CDsPduSubConfTransferV25 : public CDsPduBase {
public:
    CDsPduSubConfTransferV25();

    int SerializeToArchive(CEMArchive& ar) override;
    // A value count beyond what the data can hold is refused before any value is kept.
    int SerializeFromArchive(CEMArchive& ar) override;

private:
    static void WriteKey(CEMArchive& ar, const CSessionKey& key);
    static void ReadKey(CEMArchive& ar, CSessionKey& key);

    unsigned char m_byFlag;
    unsigned int m_dwValueA;
    unsigned int m_dwValueB;
    std::vector<unsigned int> m_Values;
    CRtString m_strText1;
    CSessionKey m_Key1;
    CRtString m_strText2;
    CSessionKey m_Key2;
};

#endif

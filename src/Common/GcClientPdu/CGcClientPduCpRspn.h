#ifndef CGC_CLIENT_PDU_CP_RSPN_H
#define CGC_CLIENT_PDU_CP_RSPN_H

#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/GcClientPdu/CGcPduBase.h"
#include "util/h/RtString.h"

// A controller reply that this client never builds or reads: two texts, two full addresses and
// a number, carried as typed values named by their position.
class CGcClientPduCpRspn : public CGcPduBase {
public:
    enum { PDU_TYPE = 10102 };

    CGcClientPduCpRspn();
    CGcClientPduCpRspn(const CRtString& aText1, const CRtString& aText2,
                       const TransportAddress& aAddress3, const TransportAddress& aAddress4,
                       int aValue5);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

private:
    CRtString m_text1;
    CRtString m_text2;
    TransportAddress m_address3;
    TransportAddress m_address4;
    int m_value5;
};

#endif

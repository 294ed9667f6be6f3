#ifndef CGC_CLIENT_PDU_IM_PING_RSPN_H
#define CGC_CLIENT_PDU_IM_PING_RSPN_H

#include "Common/BrenSessionCommon/CCmUserID.h"
#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/GcClientPdu/CGcPduBase.h"

// A controller reply that this client never builds or reads: a number, a user id and two short
// addresses, whose kind does not travel.
class CGcClientPduImPingRspn : public CGcPduBase {
public:
    enum { PDU_TYPE = 10104 };

    CGcClientPduImPingRspn();
    CGcClientPduImPingRspn(int aValue, const CCmUserID& aUser, const TransportAddress& aFirst,
                           const TransportAddress& aSecond);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

protected:
    explicit CGcClientPduImPingRspn(unsigned short aType);
    CGcClientPduImPingRspn(unsigned short aType, int aValue, const CCmUserID& aUser,
                           const TransportAddress& aFirst, const TransportAddress& aSecond);

private:
    int m_value;
    CCmUserID m_user;
    TransportAddress m_first;
    TransportAddress m_second;
};

#endif

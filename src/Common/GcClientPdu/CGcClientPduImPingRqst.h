#ifndef CGC_CLIENT_PDU_IM_PING_RQST_H
#define CGC_CLIENT_PDU_IM_PING_RQST_H

#include "Common/BrenSessionCommon/CCmUserID.h"
#include "Common/GcClientPdu/CGcPduBase.h"
#include "util/h/RtString.h"

// A controller request that this client never builds or reads: a text and a user id.
class CGcClientPduImPingRqst : public CGcPduBase {
public:
    enum { PDU_TYPE = 10103 };

    CGcClientPduImPingRqst();
    CGcClientPduImPingRqst(const CRtString& aText, const CCmUserID& aUser);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

protected:
    explicit CGcClientPduImPingRqst(unsigned short aType);
    CGcClientPduImPingRqst(unsigned short aType, const CRtString& aText, const CCmUserID& aUser);

private:
    CRtString m_text;
    CCmUserID m_user;
};

#endif

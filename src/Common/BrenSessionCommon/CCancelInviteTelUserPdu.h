#ifndef CCANCEL_INVITE_TEL_USER_PDU_H
#define CCANCEL_INVITE_TEL_USER_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The cancelling of a telephone invitation.
class CCancelInviteTelUserPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 511 };

    CCancelInviteTelUserPdu();
    CCancelInviteTelUserPdu(const CBrenSID& aSrc, const CBrenSID& aDst, const CRtString& aPhoneNo);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CRtString& GetPhoneNo() const { return m_phoneNo; }

private:
    CRtString m_phoneNo;
};

#endif

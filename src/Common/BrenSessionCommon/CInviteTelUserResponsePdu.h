#ifndef CINVITE_TEL_USER_RESPONSE_PDU_H
#define CINVITE_TEL_USER_RESPONSE_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CPhoneInfo.h"

// The answer to a telephone invitation: the phone first, although the value constructor
// takes it last.
class CInviteTelUserResponsePdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 510 };

    CInviteTelUserResponsePdu();
    CInviteTelUserResponsePdu(const CBrenSID& aSrc, const CBrenSID& aDst, int aResult,
                              unsigned short aInviteState, const CPhoneInfo& aPhoneNo);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CPhoneInfo& GetPhoneNo() const { return m_phoneNo; }
    int GetResult() const { return m_result; }
    unsigned short GetInviteState() const { return m_inviteState; }

private:
    CPhoneInfo m_phoneNo;
    int m_result;
    unsigned short m_inviteState;
};

#endif

#ifndef CINVITE_TEL_USER_REQUEST_PDU_H
#define CINVITE_TEL_USER_REQUEST_PDU_H

#include <list>

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CBrenSvrPduList.h"

// The invitation (type 1) or ejection (type 2) of telephone users.
class CInviteTelUserRequestPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 509 };

    CInviteTelUserRequestPdu();
    CInviteTelUserRequestPdu(const CBrenSID& aSrc, const CBrenSID& aDst, OpType aInviteType,
                             unsigned int aSiteID, const CBrenSID& aInviterNodeID,
                             unsigned int aTelMeetingID, const std::list<CPhoneInfo>& aPhoneNos);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    OpType GetInviteType() const { return m_inviteType; }
    unsigned int GetSiteID() const { return m_siteID; }
    const CBrenSID& GetInviterNodeID() const { return m_inviterNodeID; }
    unsigned int GetTelMeetingID() const { return m_telMeetingID; }
    const std::list<CPhoneInfo>& GetPhoneNos() const { return m_phoneNos; }
    void SetInviteType(OpType aInviteType) { m_inviteType = aInviteType; }

private:
    OpType m_inviteType;
    unsigned int m_siteID;
    CBrenSID m_inviterNodeID;
    unsigned int m_telMeetingID;
    std::list<CPhoneInfo> m_phoneNos;
};

#endif

/*
 * Declares the type 135 PDU, which pairs a user's roster record with a role and takes both at
 * construction or from Decode.
 */
#ifndef CBREN_SVR_NOTIFY_USER_DISCONNECT_PDU_H
#define CBREN_SVR_NOTIFY_USER_DISCONNECT_PDU_H

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The server's notice that a user's connection ended.
class CBrenSvrNotifyUserDisconnectPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 135 };

    CBrenSvrNotifyUserDisconnectPdu();
    CBrenSvrNotifyUserDisconnectPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                    const CBrenRosterInfo& aUserInfo, unsigned int aRole);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    // Returns the record by value, unlike the identifier getters of the base, so the caller's
    // object stays usable after the PDU is gone.
    CBrenRosterInfo GetUserInfo() const { return m_userInfo; }
    unsigned int GetRole() const { return m_role; }

private:
    CBrenRosterInfo m_userInfo;
    unsigned int m_role;
};

#endif

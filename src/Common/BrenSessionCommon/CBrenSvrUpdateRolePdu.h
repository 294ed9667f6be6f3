#ifndef CBREN_SVR_UPDATE_ROLE_PDU_H
#define CBREN_SVR_UPDATE_ROLE_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// A user's role change.
class CBrenSvrUpdateRolePdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 112 };

    CBrenSvrUpdateRolePdu();
    CBrenSvrUpdateRolePdu(const CBrenSID& aSrc, const CBrenSID& aDst, const CBrenSID& aUpdatedID,
                          unsigned int aOldRole, unsigned int aNewRole);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CBrenSID& GetUpdatedID() const { return m_updatedID; }
    unsigned int GetOldRole() const { return m_oldRole; }
    unsigned int GetNewRole() const { return m_newRole; }

private:
    CBrenSID m_updatedID;
    unsigned int m_oldRole;
    unsigned int m_newRole;
};

#endif

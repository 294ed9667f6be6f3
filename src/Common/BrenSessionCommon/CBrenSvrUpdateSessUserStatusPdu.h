#ifndef CBREN_SVR_UPDATE_SESS_USER_STATUS_PDU_H
#define CBREN_SVR_UPDATE_SESS_USER_STATUS_PDU_H

#include "CBrenSvrPduBase.h"

// A user's status change within a session.
class CBrenSvrUpdateSessUserStatusPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 208 };

    CBrenSvrUpdateSessUserStatusPdu();
    CBrenSvrUpdateSessUserStatusPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                    const CBrenSID& aUpdatedID, unsigned int aOldStatus,
                                    unsigned int aNewStatus);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CBrenSID& GetUpdatedID() const { return m_updatedID; }
    unsigned int GetOldStatus() const { return m_oldStatus; }
    unsigned int GetNewStatus() const { return m_newStatus; }

private:
    CBrenSID m_updatedID;
    unsigned int m_oldStatus;
    unsigned int m_newStatus;
};

#endif

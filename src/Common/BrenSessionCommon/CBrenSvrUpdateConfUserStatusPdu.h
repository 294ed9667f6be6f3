#ifndef CBREN_SVR_UPDATE_CONF_USER_STATUS_PDU_H
#define CBREN_SVR_UPDATE_CONF_USER_STATUS_PDU_H

#include "CBrenSvrPduBase.h"

// A user's status change.
class CBrenSvrUpdateConfUserStatusPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 127 };

    CBrenSvrUpdateConfUserStatusPdu();
    CBrenSvrUpdateConfUserStatusPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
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

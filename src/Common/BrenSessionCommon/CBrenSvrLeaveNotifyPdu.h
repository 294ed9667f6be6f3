#ifndef CBREN_SVR_LEAVE_NOTIFY_PDU_H
#define CBREN_SVR_LEAVE_NOTIFY_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The server's notice that a user left, with the node that asked for it and the reason.
class CBrenSvrLeaveNotifyPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 105 };

    CBrenSvrLeaveNotifyPdu();
    CBrenSvrLeaveNotifyPdu(const CBrenSID& aSrc, const CBrenSID& aDst, const CBrenSID& aRequestID,
                           int aReason);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CBrenSID& GetRequestID() const { return m_requestID; }
    int GetReason() const { return m_reason; }

private:
    CBrenSID m_requestID;
    int m_reason;
};

#endif

#ifndef CBREN_SVR_USER_DETACH_RQST_PDU_H
#define CBREN_SVR_USER_DETACH_RQST_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The request to detach from a session, with the reason.
class CBrenSvrUserDetachRqstPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 205 };

    CBrenSvrUserDetachRqstPdu();
    CBrenSvrUserDetachRqstPdu(const CBrenSID& aSrc, const CBrenSID& aDst, int aReason);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    int GetReason() const { return m_reason; }

private:
    int m_reason;
};

#endif

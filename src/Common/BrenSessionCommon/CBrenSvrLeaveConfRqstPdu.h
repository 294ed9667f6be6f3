/*
 * Declares the PDU of type 103, whose body adds two ints to the common header: a close flag and a
 * reason. Both are set by a constructor or by Decode and afterwards only read, since there are no
 * setters.
 */
#ifndef CBREN_SVR_LEAVE_CONF_RQST_PDU_H
#define CBREN_SVR_LEAVE_CONF_RQST_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The leave request: whether the conference closes with it, and the reason.
class CBrenSvrLeaveConfRqstPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 103 };

    CBrenSvrLeaveConfRqstPdu();
    CBrenSvrLeaveConfRqstPdu(const CBrenSID& aSrc, const CBrenSID& aDst, int aConfCloseFlag,
                             int aReason);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    int GetConfCloseFlag() const { return m_confCloseFlag; }
    int GetReason() const { return m_reason; }

private:
    int m_confCloseFlag;
    int m_reason;
};

#endif

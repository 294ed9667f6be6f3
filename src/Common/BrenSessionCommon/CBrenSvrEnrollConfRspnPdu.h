/*
 * Declares a PDU that a receiver default-constructs and fills through Decode.
 */
#ifndef CBREN_SVR_ENROLL_CONF_RSPN_PDU_H
#define CBREN_SVR_ENROLL_CONF_RSPN_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The answer to the enrolment: its result and flag.
class CBrenSvrEnrollConfRspnPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 107 };

    // Sets the result to 0 before anything has been decoded, so the value of GetEnrollResult says
    // nothing about the answer until Decode has returned RT_OK.
    CBrenSvrEnrollConfRspnPdu();
    CBrenSvrEnrollConfRspnPdu(const CBrenSID& aSrc, const CBrenSID& aDst, int aEnrollResult,
                              unsigned int aEnrollFlag);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    int GetEnrollResult() const { return m_enrollResult; }
    unsigned int GetEnrollFlag() const { return m_enrollFlag; }

private:
    int m_enrollResult;
    unsigned int m_enrollFlag;
};

#endif

#ifndef CBREN_SVR_ENROLL_CONF_RQST_PDU_H
#define CBREN_SVR_ENROLL_CONF_RQST_PDU_H

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The enrolment request: the own roster entry, then the join flag (the value constructor
// takes them the other way round).
class CBrenSvrEnrollConfRqstPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 106 };

    CBrenSvrEnrollConfRqstPdu();
    CBrenSvrEnrollConfRqstPdu(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned int aJoinFlag,
                              const CBrenRosterInfo& aRosterInfo);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CBrenRosterInfo& GetRosterInfo() const { return m_rosterInfo; }
    unsigned int GetJoinFlag() const { return m_joinFlag; }

private:
    CBrenRosterInfo m_rosterInfo;
    unsigned int m_joinFlag;
};

#endif

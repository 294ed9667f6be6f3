/*
 * Declares a PDU that holds its own key, roster entry and flag as members, so the constructor
 * arguments need not outlive the call.
 */
#ifndef CBREN_SVR_ENROLL_SESSION_RQST_PDU_H
#define CBREN_SVR_ENROLL_SESSION_RQST_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CSessRosterInfo.h"
#include "Common/BrenSessionCommon/CSessionKey.h"

// The request to enrol in a session: the key (id first), the own session roster entry and the
// enrol flag.
class CBrenSvrEnrollSessionRqstPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 201 };

    CBrenSvrEnrollSessionRqstPdu();
    CBrenSvrEnrollSessionRqstPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                 const CSessionKey& aSessionKey, const CSessRosterInfo& aRosterInfo,
                                 unsigned int aEnrollFlag);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    // This getter and the next return references into the PDU. They are valid only while the PDU
    // lives, and a later Decode on the same object changes what they refer to.
    const CSessionKey& GetSessionKey() const { return m_sessionKey; }
    const CSessRosterInfo& GetRosterInfo() const { return m_rosterInfo; }
    unsigned int GetEnrollFlag() const { return m_enrollFlag; }

private:
    CSessionKey m_sessionKey;
    CSessRosterInfo m_rosterInfo;
    unsigned int m_enrollFlag;
};

#endif

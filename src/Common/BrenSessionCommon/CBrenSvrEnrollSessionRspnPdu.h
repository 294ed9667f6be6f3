/*
 * Declares a PDU through which the receiver of an answer learns the result together with the
 * session key and three identifiers. The default constructor sets the result to 0, so it tells
 * nothing until Decode has returned RT_OK.
 */
#ifndef CBREN_SVR_ENROLL_SESSION_RSPN_PDU_H
#define CBREN_SVR_ENROLL_SESSION_RSPN_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CSessionKey.h"

// The answer to a session enrolment.
class CBrenSvrEnrollSessionRspnPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 202 };

    CBrenSvrEnrollSessionRspnPdu();
    CBrenSvrEnrollSessionRspnPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                 const CSessionKey& aSessionKey, const CBrenSID& aUserID,
                                 const CBrenSID& aSessServerID, const CBrenSID& aSessTopServerID,
                                 int aResult);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CSessionKey& GetSessionKey() const { return m_sessionKey; }
    // The three identifier getters return references to members; copy the identifier if it must
    // outlive the PDU or a further Decode.
    const CBrenSID& GetUserID() const { return m_userID; }
    const CBrenSID& GetSessServerID() const { return m_sessServerID; }
    const CBrenSID& GetSessTopServerID() const { return m_sessTopServerID; }
    int GetResult() const { return m_result; }

private:
    CSessionKey m_sessionKey;
    CBrenSID m_userID;
    CBrenSID m_sessServerID;
    CBrenSID m_sessTopServerID;
    int m_result;
};

#endif

#ifndef CBREN_SVR_SESSION_CREATE_INDICATE_PDU_H
#define CBREN_SVR_SESSION_CREATE_INDICATE_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CSessionKey.h"

// The announcement of a created session: the key before the identifiers, although the value
// constructor takes it after them. The last three identifiers travel unvalidated.
class CBrenSvrSessionCreateIndicatePdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 124 };

    CBrenSvrSessionCreateIndicatePdu();
    CBrenSvrSessionCreateIndicatePdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                     const CBrenSID& aSessTopServerID,
                                     const CBrenSID& aSessCreatorID, const CSessionKey& aSessionKey,
                                     const CRtString& aUserData, const CBrenSID& aThirdID,
                                     const CBrenSID& aFourthID, const CBrenSID& aFifthID);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CSessionKey& GetSessionKey() const { return m_sessionKey; }
    const CBrenSID& GetSessTopServerID() const { return m_sessTopServerID; }
    const CBrenSID& GetSessCreatorID() const { return m_sessCreatorID; }
    const CRtString& GetUserData() const { return m_userData; }

private:
    CSessionKey m_sessionKey;
    CBrenSID m_sessTopServerID;
    CBrenSID m_sessCreatorID;
    CRtString m_userData;
    CBrenSID m_thirdID;   // unvalidated on the wire
    CBrenSID m_fourthID;  // unvalidated on the wire
    CBrenSID m_fifthID;   // unvalidated on the wire
};

#endif

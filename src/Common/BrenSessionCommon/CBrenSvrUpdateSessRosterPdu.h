#ifndef CBREN_SVR_UPDATE_SESS_ROSTER_PDU_H
#define CBREN_SVR_UPDATE_SESS_ROSTER_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CBrenSvrRecordArrayT.h"
#include "Common/BrenSessionCommon/CSessionKey.h"
#include "Common/BrenSessionCommon/CUpdateSessRoster.h"

// Session roster updates of one session. A sender's array is borrowed; a decoded one is owned.
class CBrenSvrUpdateSessRosterPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 207 };

    CBrenSvrUpdateSessRosterPdu();
    CBrenSvrUpdateSessRosterPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                const CSessionKey& aSessionKey, unsigned short aCount,
                                const CUpdateSessRoster* aRosters);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CSessionKey& GetSessionKey() const { return m_sessionKey; }
    unsigned short GetNumRoster() const { return m_rosters.GetCount(); }
    const CUpdateSessRoster* GetUpdateRosters() const { return m_rosters.Get(); }

private:
    CSessionKey m_sessionKey;
    CBrenSvrRecordArrayT<CUpdateSessRoster> m_rosters;
};

#endif

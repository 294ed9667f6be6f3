#ifndef CBREN_SVR_UPDATE_ROSTER_PDU_H
#define CBREN_SVR_UPDATE_ROSTER_PDU_H

#include "CBrenSvrPduBase.h"
#include "CBrenSvrRecordArrayT.h"
#include "CUpdateRoster.h"

// Roster updates of the conference. A sender's array is borrowed; a decoded one is owned.
class CBrenSvrUpdateRosterPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 110 };

    CBrenSvrUpdateRosterPdu();
    CBrenSvrUpdateRosterPdu(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned short aCount,
                            const CUpdateRoster* aRosters);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    unsigned short GetNumRoster() const { return m_rosters.GetCount(); }
    const CUpdateRoster* GetUpdateRosters() const { return m_rosters.Get(); }

private:
    CBrenSvrRecordArrayT<CUpdateRoster> m_rosters;
};

#endif

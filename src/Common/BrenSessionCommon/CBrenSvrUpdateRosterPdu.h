#ifndef CBREN_SVR_UPDATE_ROSTER_PDU_H
#define CBREN_SVR_UPDATE_ROSTER_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrUpdateListPduT.h"
#include "Common/BrenSessionCommon/CUpdateRoster.h"

// Roster updates of the conference.
class CBrenSvrUpdateRosterPdu : public CBrenSvrUpdateListPduT<CUpdateRoster> {
public:
    enum { PDU_TYPE = 110 };

    CBrenSvrUpdateRosterPdu() : CBrenSvrUpdateRosterPdu(CBrenSID(), CBrenSID(), 0, nullptr) {}
    CBrenSvrUpdateRosterPdu(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned short aCount,
                            const CUpdateRoster* aRosters)
        : CBrenSvrUpdateListPduT<CUpdateRoster>(PDU_TYPE, kDecodeCheck, aSrc, aDst, aCount,
                                                aRosters) {}

    unsigned short GetNumRoster() const { return GetRecordCount(); }
    const CUpdateRoster* GetUpdateRosters() const { return GetRecords(); }

private:
    static constexpr DecodeCheck kDecodeCheck = {43, 1045, "m_pRosters"};
};

#endif

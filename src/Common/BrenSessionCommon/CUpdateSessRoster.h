#ifndef CUPDATE_SESS_ROSTER_H
#define CUPDATE_SESS_ROSTER_H

#include "Common/BrenSessionCommon/CBrenUpdateRecordT.h"
#include "Common/BrenSessionCommon/CSessRosterInfo.h"

// An update of a session roster entry.
class CUpdateSessRoster : public CBrenUpdateRecordT<CSessRosterInfo> {
public:
    CUpdateSessRoster() {}
    CUpdateSessRoster(CUpdateType aAction, const CSessRosterInfo& aRecord)
        : CBrenUpdateRecordT<CSessRosterInfo>(aAction, aRecord) {}
};

#endif

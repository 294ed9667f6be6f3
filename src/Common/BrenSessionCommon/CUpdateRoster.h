#ifndef CUPDATE_ROSTER_H
#define CUPDATE_ROSTER_H

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CBrenUpdateRecordT.h"

// An update of a conference roster entry.
class CUpdateRoster : public CBrenUpdateRecordT<CBrenRosterInfo> {
public:
    CUpdateRoster() {}
    CUpdateRoster(CUpdateType aAction, const CBrenRosterInfo& aRecord)
        : CBrenUpdateRecordT<CBrenRosterInfo>(aAction, aRecord) {}
};

#endif

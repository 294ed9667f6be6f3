#ifndef CONF_LOG_FORMS_H
#define CONF_LOG_FORMS_H

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CConfDetailInfo.h"
#include "util/confcli/CJoinInfo.h"
#include "util/h/RtString.h"

// The texts the conference appends to its log lines for its records, each cut at its buffer.
// The conference password is never among them.
class ConfLogForms {
public:
    static CRtString Of(const CJoinInfo& aInfo);
    static CRtString Of(const CBrenRosterInfo& aInfo);
    static CRtString Of(const CConfDetailInfo& aInfo);
};

#endif

#ifndef CCM_USER_NAME_H
#define CCM_USER_NAME_H

#include "util/h/RtString.h"

// The names of a logged-in user as the site's login reply gives them.
class CCmUserName {
public:
    CCmUserName() {}
    CCmUserName(const CCmUserName& aOther) { AssignValue(aOther); }
    CCmUserName& operator=(const CCmUserName& aOther) { return AssignValue(aOther); }

    CCmUserName& AssignValue(const CCmUserName& aOther);

    CRtString m_strSiteName;
    CRtString m_strUserName;
    CRtString m_strOtherName;  // no code of the system fills it
};

#endif

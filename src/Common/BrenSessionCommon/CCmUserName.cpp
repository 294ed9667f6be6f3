#include "Common/BrenSessionCommon/CCmUserName.h"

CCmUserName& CCmUserName::AssignValue(const CCmUserName& aOther) {
    if (&aOther == this) return *this;
    m_strSiteName = aOther.m_strSiteName;
    m_strUserName = aOther.m_strUserName;
    m_strOtherName = aOther.m_strOtherName;
    return *this;
}

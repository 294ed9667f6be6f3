#include "Common/BrenSessionCommon/CPhoneInfo.h"

CRtByteStreamIntel& operator<<(CRtByteStreamIntel& aStream, const CPhoneInfo& aPhone) {
    return aStream << aPhone.m_phoneId << aPhone.m_phoneNumber << aPhone.m_name << aPhone.m_value
                   << aPhone.m_status;
}

CRtByteStreamIntel& operator>>(CRtByteStreamIntel& aStream, CPhoneInfo& aPhone) {
    return aStream >> aPhone.m_phoneId >> aPhone.m_phoneNumber >> aPhone.m_name >> aPhone.m_value >>
           aPhone.m_status;
}

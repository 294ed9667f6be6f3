#include "Common/BrenSessionCommon/CCmUserID.h"

CRtByteStreamIntel& operator<<(CRtByteStreamIntel& aStream, const CCmUserID& aId) {
    return aStream << aId.m_dwSiteID << aId.m_dwUserID;
}

CRtByteStreamIntel& operator>>(CRtByteStreamIntel& aStream, CCmUserID& aId) {
    return aStream >> aId.m_dwSiteID >> aId.m_dwUserID;
}

#ifndef CCM_USER_ID_H
#define CCM_USER_ID_H

#include "util/h/RtByteStream.h"

// A user's identity on the conference site. The records and PDUs that carry it write the two
// members in member order, site id first, 8 bytes.
class CCmUserID {
public:
    CCmUserID() : m_dwSiteID(0), m_dwUserID(0) {}
    // The user id comes first here although the site id is first in memory and on the wire.
    CCmUserID(unsigned int aUserID, unsigned int aSiteID)
        : m_dwSiteID(aSiteID), m_dwUserID(aUserID) {}

    bool operator==(const CCmUserID& aOther) const {
        return m_dwSiteID == aOther.m_dwSiteID && m_dwUserID == aOther.m_dwUserID;
    }

    unsigned int m_dwSiteID;
    unsigned int m_dwUserID;
};

CRtByteStreamIntel& operator<<(CRtByteStreamIntel& aStream, const CCmUserID& aId);
CRtByteStreamIntel& operator>>(CRtByteStreamIntel& aStream, CCmUserID& aId);

#endif

#ifndef CCONF_DETAIL_INFO_H
#define CCONF_DETAIL_INFO_H

#include <vector>

#include "Common/BrenSessionCommon/CBrenResource.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtString.h"

// The description of a conference, keyed by its conference id. The members stand in wire
// order; the description owns its resources.
class CConfDetailInfo {
public:
    CConfDetailInfo();

    // Resets the five numbers and drops the resources; the texts and the site id stay.
    void InitMember();

    unsigned int GetResourceCount() const { return static_cast<unsigned int>(m_resources.size()); }
    // Null when there are none.
    const CBrenResource* GetResources() const;
    void SetResources(unsigned int aCount, const CBrenResource* aResources);

    int Encode(CRtMessageBlock& aBlock) const;
    // A resource count that the remaining bytes cannot hold is refused before anything is
    // allocated for it.
    int Decode(CRtMessageBlock& aBlock);
    unsigned int GetLength() const;

    CRtString m_confID;
    CRtString m_clusterID;
    CRtString m_confName;
    CRtString m_confPassword;  // never logged
    unsigned int m_joinBefore;
    unsigned short m_maxAttendee;
    unsigned int m_startTime;
    unsigned int m_duration;
    unsigned int m_serviceType;
    CRtString m_extendData;
    CRtString m_areaCode;
    CRtString m_userData;  // user-data pairs
    CRtString m_mainConfID;
    unsigned int m_siteID;

private:
    std::vector<CBrenResource> m_resources;
};

#endif

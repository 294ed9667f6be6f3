#ifndef C_SD_GROUP_INFO_H
#define C_SD_GROUP_INFO_H

#include "util/h/RtString.h"

// The description a conference gives its shared-data group when it joins it.
class CSDGroupInfo {
public:
    explicit CSDGroupInfo(const CRtString& aGroupID = CRtString())
        : m_groupID(aGroupID), m_value(0), m_p2p(0) {}

    CRtString m_groupID;
    unsigned int m_value;
    CRtString m_groupName;
    int m_p2p;  // peer-to-peer transfer allowed
    CRtString m_area;
};

#endif

#ifndef C_SD_GROUP_INFO_H
#define C_SD_GROUP_INFO_H

#include "util/h/RtMessageBlock.h"
#include "util/h/RtString.h"

// The description a conference gives its shared-data group when it joins it.
class CSDGroupInfo {
public:
    explicit CSDGroupInfo(const CRtString& aGroupID = CRtString())
        : m_groupID(aGroupID), m_value(0), m_p2p(0) {}

    // The full form: every text but the cluster id, which only the server ping takes. The
    // file mode travels in two bytes here.
    unsigned int GetLength() const;
    int Encode(CRtMessageBlock& aBlock) const;
    int Decode(CRtMessageBlock& aBlock);

    CRtString m_groupID;
    unsigned int m_value;  // the storage mode of the group's files
    CRtString m_groupName;
    int m_p2p;  // peer-to-peer transfer allowed
    CRtString m_clusterID;
    CRtString m_area;
    CRtString m_spareText;
};

#endif

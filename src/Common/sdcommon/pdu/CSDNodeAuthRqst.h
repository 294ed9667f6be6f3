#ifndef CSD_NODE_AUTH_RQST_H
#define CSD_NODE_AUTH_RQST_H

#include "Common/sdcommon/pdu/CSDNodeJoinGroupRqst.h"

// A peer link introduces this node to the peer it connected to (416): the join request's
// body, from this node's id to the peer's.
class CSDNodeAuthRqst : public CSDNodeJoinGroupRqst {
public:
    CSDNodeAuthRqst()
        : CSDNodeJoinGroupRqst(TYPE_NODE_AUTH_RQST, CBrenSID(), CBrenSID(), CSDGroupInfo(),
                               TransportAddress(), 0) {}
    CSDNodeAuthRqst(const CBrenSID& aSrc, const CBrenSID& aDst, const CSDGroupInfo& aGroupInfo,
                    const TransportAddress& aLocalAddress, unsigned int aCapability)
        : CSDNodeJoinGroupRqst(TYPE_NODE_AUTH_RQST, aSrc, aDst, aGroupInfo, aLocalAddress,
                               aCapability) {}
};

#endif

#ifndef CSD_NODE_JOIN_GROUP_RQST_H
#define CSD_NODE_JOIN_GROUP_RQST_H

#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "h/sharedata/CSDGroupInfo.h"

// A node asks the server to join a group (413), before it has a node id; the body of the
// peer authentication (416) too. The group's file mode goes in one byte, its low one; the
// sender's peer listening address follows as host, port and kind.
class CSDNodeJoinGroupRqst : public CSDPduBase {
public:
    enum { FIXED_LENGTH = 50 };

    CSDNodeJoinGroupRqst();
    CSDNodeJoinGroupRqst(const CSDGroupInfo& aGroupInfo, const TransportAddress& aLocalAddress,
                         unsigned int aCapability);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    // Only the texts and numbers of this request; the others empty.
    const CSDGroupInfo& GetGroupInfo() const { return m_groupInfo; }
    const TransportAddress& GetLocalAddress() const { return m_localAddress; }
    unsigned int GetCapability() const { return m_capability; }

protected:
    CSDNodeJoinGroupRqst(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                         const CSDGroupInfo& aGroupInfo, const TransportAddress& aLocalAddress,
                         unsigned int aCapability);

private:
    CSDGroupInfo m_groupInfo;
    TransportAddress m_localAddress;
    unsigned int m_capability;
};

#endif

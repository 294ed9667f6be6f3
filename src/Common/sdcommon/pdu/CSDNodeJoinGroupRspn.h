#ifndef CSD_NODE_JOIN_GROUP_RSPN_H
#define CSD_NODE_JOIN_GROUP_RSPN_H

#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "util/h/RtString.h"

// The server's answer to a join (414, and the body of 420): the node id it gives, the ids of
// the group's channels, the result and the joining node's address as the server sees it.
class CSDNodeJoinGroupRspn : public CSDPduBase {
public:
    enum { FIXED_LENGTH = 103 };

    CSDNodeJoinGroupRspn();
    CSDNodeJoinGroupRspn(const CBrenSID& aSrc, const CBrenSID& aDst, const CBrenSID& aNodeID,
                         const CBrenSID& aUpperServerID, const CBrenSID& aChannelAllUserID,
                         const CBrenSID& aChannelAllServerID, const CBrenSID& aChannelAllID,
                         const CRtString& aText, int aResult,
                         const TransportAddress& aExternalAddress);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CBrenSID& GetNodeID() const { return m_nodeID; }
    const CBrenSID& GetUpperServerID() const { return m_upperServerID; }
    const CBrenSID& GetChannelAllUserID() const { return m_channelAllUserID; }
    const CBrenSID& GetChannelAllServerID() const { return m_channelAllServerID; }
    const CBrenSID& GetChannelAllID() const { return m_channelAllID; }
    const CRtString& GetText() const { return m_text; }
    int GetResult() const { return m_result; }
    const TransportAddress& GetExternalAddress() const { return m_externalAddress; }

protected:
    CSDNodeJoinGroupRspn(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                         const CBrenSID& aNodeID, const CBrenSID& aUpperServerID,
                         const CBrenSID& aChannelAllUserID, const CBrenSID& aChannelAllServerID,
                         const CBrenSID& aChannelAllID, const CRtString& aText, int aResult,
                         const TransportAddress& aExternalAddress);

private:
    CBrenSID m_nodeID;
    CBrenSID m_upperServerID;
    CBrenSID m_channelAllUserID;
    CBrenSID m_channelAllServerID;
    CBrenSID m_channelAllID;
    CRtString m_text;
    int m_result;
    TransportAddress m_externalAddress;
};

#endif

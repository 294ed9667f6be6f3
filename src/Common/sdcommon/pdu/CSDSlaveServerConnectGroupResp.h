#ifndef CSD_SLAVE_SERVER_CONNECT_GROUP_RESP_H
#define CSD_SLAVE_SERVER_CONNECT_GROUP_RESP_H

#include "Common/sdcommon/pdu/CSDNodeJoinGroupRspn.h"

// A server's answer to another server's connect (420): the join response's body with node id
// 0 and an empty external address. The client neither builds nor handles it.
class CSDSlaveServerConnectGroupResp : public CSDNodeJoinGroupRspn {
public:
    CSDSlaveServerConnectGroupResp()
        : CSDNodeJoinGroupRspn(TYPE_SLAVE_CONNECT_GROUP_RESP, CBrenSID(), CBrenSID(), CBrenSID(),
                               CBrenSID(), CBrenSID(), CBrenSID(), CBrenSID(), CRtString(), 0,
                               TransportAddress()) {}
    CSDSlaveServerConnectGroupResp(const CBrenSID& aSrc, const CBrenSID& aDst,
                                   const CBrenSID& aUpperServerID,
                                   const CBrenSID& aChannelAllUserID,
                                   const CBrenSID& aChannelAllServerID,
                                   const CBrenSID& aChannelAllID, const CRtString& aText,
                                   int aResult)
        : CSDNodeJoinGroupRspn(TYPE_SLAVE_CONNECT_GROUP_RESP, aSrc, aDst, CBrenSID(),
                               aUpperServerID, aChannelAllUserID, aChannelAllServerID,
                               aChannelAllID, aText, aResult, TransportAddress()) {}
};

#endif

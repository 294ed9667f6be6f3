#ifndef CGC_CLIENT_PDU_CONF_PING_RSPN_H
#define CGC_CLIENT_PDU_CONF_PING_RSPN_H

#include "Common/GcClientPdu/CGcClientPduCpRspn_MultiAddress.h"

// A controller's answer to the conference ping: the fields of the multi-address reply, then
// the id of the server it chose. The join result says whether to connect (0), to ask the
// listed controllers instead (40101) or to ask again.
class CGcClientPduConfPingRspn : public CGcClientPduCpRspn_MultiAddress {
public:
    enum { PDU_TYPE = 10112 };

    CGcClientPduConfPingRspn();
    // The server id travels last although it is the third argument.
    CGcClientPduConfPingRspn(const CRtString& aText1, const CRtString& aText2,
                             unsigned int aServerID, const std::vector<TransportAddress>& aServers,
                             const TransportAddress& aRoot, int aJoinResult);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    unsigned int GetServerID() const { return m_serverID; }

protected:
    explicit CGcClientPduConfPingRspn(unsigned short aType);
    CGcClientPduConfPingRspn(unsigned short aType, const CRtString& aText1, const CRtString& aText2,
                             unsigned int aServerID, const std::vector<TransportAddress>& aServers,
                             const TransportAddress& aRoot, int aJoinResult);

private:
    unsigned int m_serverID;
};

#endif

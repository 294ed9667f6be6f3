#ifndef CGC_CLIENT_PDU_CP_RSPN_MULTI_ADDRESS_H
#define CGC_CLIENT_PDU_CP_RSPN_MULTI_ADDRESS_H

#include <vector>

#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/GcClientPdu/CGcPduBase.h"
#include "util/h/RtString.h"

// A controller's answer that names servers: two texts, the server list, the root server and
// the join result. Read by the pings through the replies derived from it; a message of type
// 10110 decodes into this class and keeps its type word.
class CGcClientPduCpRspn_MultiAddress : public CGcPduBase {
public:
    enum { PDU_TYPE = 10108 };

    CGcClientPduCpRspn_MultiAddress();
    CGcClientPduCpRspn_MultiAddress(const CRtString& aText1, const CRtString& aText2,
                                    const std::vector<TransportAddress>& aServers,
                                    const TransportAddress& aRoot, int aJoinResult);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    int GetJoinResult() const { return m_joinResult; }
    const std::vector<TransportAddress>& GetServerAddRess() const { return m_servers; }
    const TransportAddress& GetRootSvrAddRess() const { return m_root; }

protected:
    explicit CGcClientPduCpRspn_MultiAddress(unsigned short aType);
    CGcClientPduCpRspn_MultiAddress(unsigned short aType, const CRtString& aText1,
                                    const CRtString& aText2,
                                    const std::vector<TransportAddress>& aServers,
                                    const TransportAddress& aRoot, int aJoinResult);

private:
    CRtString m_text1;
    CRtString m_text2;
    std::vector<TransportAddress> m_servers;
    TransportAddress m_root;
    int m_joinResult;
};

#endif

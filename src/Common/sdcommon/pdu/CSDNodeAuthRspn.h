#ifndef CSD_NODE_AUTH_RSPN_H
#define CSD_NODE_AUTH_RSPN_H

#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "util/h/RtString.h"

// The answer to a peer authentication (417).
class CSDNodeAuthRspn : public CSDPduBase {
public:
    enum { FIXED_LENGTH = 43 };

    CSDNodeAuthRspn();
    CSDNodeAuthRspn(const CBrenSID& aSrc, const CBrenSID& aDst, const CRtString& aGroupID,
                    int aResult, const TransportAddress& aExternalAddress);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CRtString& GetGroupID() const { return m_groupID; }
    int GetResult() const { return m_result; }
    const TransportAddress& GetExternalAddress() const { return m_externalAddress; }

private:
    CRtString m_groupID;
    int m_result;
    TransportAddress m_externalAddress;
};

#endif

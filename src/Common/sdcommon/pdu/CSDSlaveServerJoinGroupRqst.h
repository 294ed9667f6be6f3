#ifndef CSD_SLAVE_SERVER_JOIN_GROUP_RQST_H
#define CSD_SLAVE_SERVER_JOIN_GROUP_RQST_H

#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "h/sharedata/CSDGroupInfo.h"

// One server joins another's group (421), carrying the group's full descriptor. The client
// neither builds nor handles it.
class CSDSlaveServerJoinGroupRqst : public CSDPduBase {
public:
    enum { FIXED_LENGTH = 46 };

    CSDSlaveServerJoinGroupRqst();
    CSDSlaveServerJoinGroupRqst(const CBrenSID& aSrc, const CBrenSID& aDst,
                                const CSDGroupInfo& aGroupInfo);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override { return HEADER_LENGTH + m_groupInfo.GetLength(); }

    const CSDGroupInfo& GetGroupInfo() const { return m_groupInfo; }

private:
    CSDGroupInfo m_groupInfo;
};

#endif

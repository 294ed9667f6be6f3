#ifndef CNETWORK_USER_UPDATE_NOTIFY_PDU_H
#define CNETWORK_USER_UPDATE_NOTIFY_PDU_H

#include <list>

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CBrenSvrPduList.h"

// A notice of network users added or removed. A list shorter than its count is not
// reported: it holds the identifiers that were there.
class CNetworkUserUpdateNotifyPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 508 };

    CNetworkUserUpdateNotifyPdu();
    CNetworkUserUpdateNotifyPdu(const CBrenSID& aSrc, const CBrenSID& aDst, OpType aOpType,
                                const std::list<CBrenSID>& aIds);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    OpType GetOpType() const { return m_opType; }
    const std::list<CBrenSID>& GetIDs() const { return m_ids; }

private:
    OpType m_opType;
    std::list<CBrenSID> m_ids;
};

#endif

#ifndef CSD_NODE_INFO_UPDATE_H
#define CSD_NODE_INFO_UPDATE_H

#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "util/h/RtString.h"

// News about a node (411): its peer-to-peer status (type 0), this node's traffic counters
// (type 1, the 40-byte counter record as a string's bytes) or this node's previous node id
// (type 2, the new one being the header's source).
class CSDNodeInfoUpdate : public CSDPduBase {
public:
    enum Update_Type : unsigned char {
        UPDATE_P2P_STATUS = 0,
        UPDATE_FLOWS_INFO = 1,
        UPDATE_NODE_ID = 2,
    };

    CSDNodeInfoUpdate();
    CSDNodeInfoUpdate(const CBrenSID& aSrc, const CBrenSID& aDst, const CBrenSID& aUpdateID,
                      unsigned char aUpdateType);

    void SetP2PStatus(int aStatus) { m_p2pStatus = aStatus; }
    void SetFlowsInfo(const CRtString& aFlows) { m_flows = aFlows; }

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    // Enough for every type.
    unsigned int GetLength() const override {
        return 51 + static_cast<unsigned int>(m_flows.length());
    }

    const CBrenSID& GetUpdateID() const { return m_updateID; }
    unsigned char GetUpdateType() const { return m_updateType; }
    int GetP2PStatus() const { return m_p2pStatus; }
    const CRtString& GetFlowsInfo() const { return m_flows; }

private:
    CBrenSID m_updateID;
    unsigned char m_updateType;
    int m_p2pStatus;
    CRtString m_flows;
};

#endif

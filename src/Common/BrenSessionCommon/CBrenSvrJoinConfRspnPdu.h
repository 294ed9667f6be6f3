#ifndef CBREN_SVR_JOIN_CONF_RSPN_PDU_H
#define CBREN_SVR_JOIN_CONF_RSPN_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CBrenSvrRecordArrayT.h"
#include "Common/BrenSessionCommon/TransportAddress.h"

// The answer to a join: the conference id, the join result, the local node, server and top
// server identifiers and the data-connection addresses. It goes from the all-zero source to
// the local node. Each address travels field by field, port first, its kind in 16 bits.
class CBrenSvrJoinConfRspnPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 102 };

    CBrenSvrJoinConfRspnPdu();
    // The address array is borrowed until the PDU is encoded.
    CBrenSvrJoinConfRspnPdu(const CRtString& aConfID, int aJoinResult, const CBrenSID& aLocalNodeId,
                            const CBrenSID& aServerId, const CBrenSID& aTopServerId,
                            unsigned short aNumAddress, const TransportAddress* aAddresses);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CRtString& GetConfID() const { return m_confID; }
    int GetJoinResult() const { return m_joinResult; }
    const CBrenSID& GetLocalNodeId() const { return m_localNodeId; }
    const CBrenSID& GetServerId() const { return m_serverId; }
    const CBrenSID& GetTopServerId() const { return m_topServerId; }
    unsigned short GetNumAddress() const { return m_dataTransport.GetCount(); }
    const TransportAddress* GetTransportAddress() const { return m_dataTransport.Get(); }

private:
    CRtString m_confID;
    int m_joinResult;
    CBrenSID m_localNodeId;
    CBrenSID m_serverId;
    CBrenSID m_topServerId;
    CBrenSvrRecordArrayT<TransportAddress> m_dataTransport;
};

#endif

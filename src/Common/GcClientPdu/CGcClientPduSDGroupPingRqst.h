#ifndef CGC_CLIENT_PDU_SD_GROUP_PING_RQST_H
#define CGC_CLIENT_PDU_SD_GROUP_PING_RQST_H

#include "Common/BrenSessionCommon/CBrenSvrPayload.h"
#include "Common/BrenSessionCommon/CCmUserID.h"
#include "Common/GcClientPdu/CGcPduBase.h"
#include "util/h/RtString.h"

// The shared-data group ping: asks a controller for the servers of a shared-data group. The
// texts and the data block (the encoded group description) belong to the group ping that
// builds them; the PDU carries them unchanged, the block running to the end of the message.
class CGcClientPduSDGroupPingRqst : public CGcPduBase {
public:
    enum { PDU_TYPE = 10113 };

    CGcClientPduSDGroupPingRqst();
    // Keeps a copy of the bytes of `aData`, sharing nothing with the caller's chain.
    CGcClientPduSDGroupPingRqst(const CRtString& aClusterID, const CRtString& aGroupID,
                                const CCmUserID& aUser, const CRtString& aText4,
                                const CRtString& aText5, const CRtString& aArea,
                                CRtMessageBlock& aData);

    // Links the PDU's own data block behind `aBlock`: send before the PDU goes, encode once.
    int Encode(CRtMessageBlock& aBlock) const override;
    // Whatever is unread behind the fields becomes the data block.
    int Decode(CRtMessageBlock& aBlock) override;
    // The data block is not counted.
    unsigned int GetLength() const override;

private:
    CRtString m_clusterID;
    CRtString m_groupID;
    CCmUserID m_user;
    CRtString m_text4;
    CRtString m_text5;
    CRtString m_area;
    CBrenSvrPayload m_data;
};

#endif

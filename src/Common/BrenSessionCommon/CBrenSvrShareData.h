#ifndef CBREN_SVR_SHARE_DATA_H
#define CBREN_SVR_SHARE_DATA_H

#include "Common/BrenSessionCommon/CBrenSvrPayload.h"
#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// Shared data with the compact header: the type word and the destination, then the payload to
// the end of the PDU, chained behind the header; data flag 2 is implied. The client only
// decodes it.
class CBrenSvrShareData : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 0xE12D };

    CBrenSvrShareData();
    // Keeps a duplicate of the payload chain.
    CBrenSvrShareData(const CBrenSID& aDst, CRtMessageBlock& aData);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;

private:
    CBrenSvrPayload m_data;
};

#endif

#ifndef CBREN_SVR_UPDATE_CONF_STATUS_PDU_H
#define CBREN_SVR_UPDATE_CONF_STATUS_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The conference status; two bytes on the wire.
class CBrenSvrUpdateConfStatusPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 113 };

    CBrenSvrUpdateConfStatusPdu();
    CBrenSvrUpdateConfStatusPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                CONF_STATUS_TYPE aStatus);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    CONF_STATUS_TYPE GetStatus() const { return m_status; }

private:
    CONF_STATUS_TYPE m_status;
};

#endif

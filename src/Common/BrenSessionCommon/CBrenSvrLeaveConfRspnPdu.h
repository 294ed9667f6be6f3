#ifndef CBREN_SVR_LEAVE_CONF_RSPN_PDU_H
#define CBREN_SVR_LEAVE_CONF_RSPN_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The answer to the leave request: the header alone.
class CBrenSvrLeaveConfRspnPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 104 };

    CBrenSvrLeaveConfRspnPdu();
    CBrenSvrLeaveConfRspnPdu(const CBrenSID& aSrc, const CBrenSID& aDst);
};

#endif

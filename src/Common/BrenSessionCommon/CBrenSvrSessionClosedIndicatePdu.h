#ifndef CBREN_SVR_SESSION_CLOSED_INDICATE_PDU_H
#define CBREN_SVR_SESSION_CLOSED_INDICATE_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrSessionCreateRspnPdu.h"

// The server's notice that a session closed; the body of the session creation answer.
class CBrenSvrSessionClosedIndicatePdu : public CBrenSvrSessionCreateRspnPdu {
public:
    enum { PDU_TYPE = 123 };

    CBrenSvrSessionClosedIndicatePdu() : CBrenSvrSessionCreateRspnPdu(PDU_TYPE) {}
    CBrenSvrSessionClosedIndicatePdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                     const CSessionKey& aSessionKey, int aResult)
        : CBrenSvrSessionCreateRspnPdu(PDU_TYPE, aSrc, aDst, aSessionKey, aResult) {}
};

#endif

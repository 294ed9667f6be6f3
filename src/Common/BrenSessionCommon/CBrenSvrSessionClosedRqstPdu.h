#ifndef CBREN_SVR_SESSION_CLOSED_RQST_PDU_H
#define CBREN_SVR_SESSION_CLOSED_RQST_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrSessionCreateRspnPdu.h"

// The request to close a session; the body of the session creation answer.
class CBrenSvrSessionClosedRqstPdu : public CBrenSvrSessionCreateRspnPdu {
public:
    enum { PDU_TYPE = 122 };

    CBrenSvrSessionClosedRqstPdu() : CBrenSvrSessionCreateRspnPdu(PDU_TYPE) {}
    CBrenSvrSessionClosedRqstPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                 const CSessionKey& aSessionKey, int aResult)
        : CBrenSvrSessionCreateRspnPdu(PDU_TYPE, aSrc, aDst, aSessionKey, aResult) {}
};

#endif

/*
 * Gives the query's body the type word 211, reusing its encoding, decoding and length.
 */
#ifndef CBREN_SVR_QUERY_USER_ID_RSPN_PDU_H
#define CBREN_SVR_QUERY_USER_ID_RSPN_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrQueryUserIdRqstPdu.h"

// The answer to a user-id query, in the query's form.
class CBrenSvrQueryUserIdRspnPdu : public CBrenSvrQueryUserIdRqstPdu {
public:
    // Hides the base's 210, so the constructors below pass 211 up.
    enum { PDU_TYPE = 211 };

    CBrenSvrQueryUserIdRspnPdu() : CBrenSvrQueryUserIdRqstPdu(PDU_TYPE) {}
    CBrenSvrQueryUserIdRspnPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                               const CBrenSID& aQueryNodeID)
        : CBrenSvrQueryUserIdRqstPdu(PDU_TYPE, aSrc, aDst, aQueryNodeID) {}
};

#endif

#ifndef CGC_CLIENT_PDU_WT_PING_RQST_H
#define CGC_CLIENT_PDU_WT_PING_RQST_H

#include "Common/GcClientPdu/CGcClientPduImPingRqst.h"
#include "Common/GcClientPdu/CGcRetypedPduT.h"

// The request of 10103 under its own type word; never built or read by this client.
class CGcClientPduWtPingRqst : public CGcRetypedPduT<CGcClientPduImPingRqst, 10105> {
public:
    using CGcRetypedPduT::CGcRetypedPduT;
};

#endif

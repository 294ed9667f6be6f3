#ifndef CGC_CLIENT_PDU_WT_PING_RSPN_H
#define CGC_CLIENT_PDU_WT_PING_RSPN_H

#include "Common/GcClientPdu/CGcClientPduImPingRspn.h"
#include "Common/GcClientPdu/CGcRetypedPduT.h"

// The reply of 10104 under its own type word; never built or read by this client.
class CGcClientPduWtPingRspn : public CGcRetypedPduT<CGcClientPduImPingRspn, 10106> {
public:
    using CGcRetypedPduT::CGcRetypedPduT;
};

#endif

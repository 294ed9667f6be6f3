#ifndef CGC_CLIENT_PDU_CP_RQST_MULTI_ADDRESS_H
#define CGC_CLIENT_PDU_CP_RQST_MULTI_ADDRESS_H

#include "Common/GcClientPdu/CGcClientPduCpRqst.h"
#include "Common/GcClientPdu/CGcRetypedPduT.h"

// The request of 10101 under its own type word; never built or read by this client.
class CGcClientPduCpRqst_MultiAddress : public CGcRetypedPduT<CGcClientPduCpRqst, 10107> {
public:
    using CGcRetypedPduT::CGcRetypedPduT;
};

#endif

#ifndef CGC_CLIENT_PDU_SD_GROUP_PING_RSPN_H
#define CGC_CLIENT_PDU_SD_GROUP_PING_RSPN_H

#include "Common/GcClientPdu/CGcClientPduConfPingRspn.h"
#include "Common/GcClientPdu/CGcRetypedPduT.h"

// A controller's answer to the shared-data group ping, shaped as the conference ping's answer.
class CGcClientPduSDGroupPingRspn : public CGcRetypedPduT<CGcClientPduConfPingRspn, 10114> {
public:
    using CGcRetypedPduT::CGcRetypedPduT;
};

#endif

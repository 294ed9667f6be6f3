#ifndef CGC_CLIENT_PDU_GET_CLIENT_PUBLIC_ADDRESS_RQST_H
#define CGC_CLIENT_PDU_GET_CLIENT_PUBLIC_ADDRESS_RQST_H

#include "Common/GcClientPdu/CGcPduBase.h"

// Asks a controller for the client's address as the controller sees it: the type word alone.
class CGcClientPduGetClientPublicAddressRqst : public CGcPduBase {
public:
    enum { PDU_TYPE = 10115 };

    CGcClientPduGetClientPublicAddressRqst() : CGcPduBase(PDU_TYPE) {}
};

#endif

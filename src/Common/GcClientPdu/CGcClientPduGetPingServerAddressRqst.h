#ifndef CGC_CLIENT_PDU_GET_PING_SERVER_ADDRESS_RQST_H
#define CGC_CLIENT_PDU_GET_PING_SERVER_ADDRESS_RQST_H

#include "Common/GcClientPdu/CGcPduBase.h"

// Asks a controller for the ping servers of the client's internet provider.
class CGcClientPduGetPingServerAddressRqst : public CGcPduBase {
public:
    enum { PDU_TYPE = 10117 };

    // All servers (1) unless told otherwise.
    explicit CGcClientPduGetPingServerAddressRqst(int aAllServers = 1);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    int GetAllSvr() const { return m_allServers; }

private:
    int m_allServers;
};

#endif

#ifndef CGC_CLIENT_PDU_GET_PING_SERVER_ADDRESS_RSPN_H
#define CGC_CLIENT_PDU_GET_PING_SERVER_ADDRESS_RSPN_H

#include "Common/GcClientPdu/CGcPduBase.h"
#include "Common/GcClientPdu/IspPingServersInfo.h"

// A controller's answer with the ping servers of the client's own provider, a second provider
// record and a number; the client reads only the first record.
class CGcClientPduGetPingServerAddressRspn : public CGcPduBase {
public:
    enum { PDU_TYPE = 10118 };

    CGcClientPduGetPingServerAddressRspn();
    CGcClientPduGetPingServerAddressRspn(const IspPingServersInfo& aSelfIsp,
                                         const IspPingServersInfo& aSecondIsp, int aValue);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const IspPingServersInfo& GetSelfIspSvrs() const { return m_selfIsp; }

private:
    IspPingServersInfo m_selfIsp;
    IspPingServersInfo m_secondIsp;
    int m_value;
};

#endif

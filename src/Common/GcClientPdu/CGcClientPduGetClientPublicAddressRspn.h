#ifndef CGC_CLIENT_PDU_GET_CLIENT_PUBLIC_ADDRESS_RSPN_H
#define CGC_CLIENT_PDU_GET_CLIENT_PUBLIC_ADDRESS_RSPN_H

#include "Common/GcClientPdu/CGcPduBase.h"
#include "util/h/RtString.h"

// A controller's answer with the client's public address text.
class CGcClientPduGetClientPublicAddressRspn : public CGcPduBase {
public:
    enum { PDU_TYPE = 10116 };

    CGcClientPduGetClientPublicAddressRspn();
    explicit CGcClientPduGetClientPublicAddressRspn(const CRtString& aPublicAddress);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CRtString& GetClientPubAddr() const { return m_publicAddress; }

private:
    CRtString m_publicAddress;
};

#endif

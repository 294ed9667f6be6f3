#ifndef CREGISTER_TO_CTISERVER_RESP_PDU_H
#define CREGISTER_TO_CTISERVER_RESP_PDU_H

#include "CBrenSvrPduBase.h"

// The answer to a CTI registration.
class CRegisterToCTIServerRespPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 502 };

    CRegisterToCTIServerRespPdu();
    CRegisterToCTIServerRespPdu(int aResult);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    int GetResult() const { return m_result; }

private:
    int m_result;
};

#endif

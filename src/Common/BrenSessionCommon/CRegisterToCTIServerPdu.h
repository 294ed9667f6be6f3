#ifndef CREGISTER_TO_CTISERVER_PDU_H
#define CREGISTER_TO_CTISERVER_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// A telephone server's registration with the CTI server.
class CRegisterToCTIServerPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 501 };

    CRegisterToCTIServerPdu();
    CRegisterToCTIServerPdu(CTI_Server_Type aServerType);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    CTI_Server_Type GetServerType() const { return m_serverType; }

private:
    CTI_Server_Type m_serverType;
};

#endif
